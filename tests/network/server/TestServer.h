// Test helper: the datagram transport over NetPlayer and a scene type, with
// a switch that holds flushes and players made logged in without a peer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "containers/QueueSafe.h"
#include "core/stream/Segment.h"
#include "network/share/RPCModel.h"
#include "network/wire/Framing.h"
#include "support/WaitUntil.h"

#include "network/server/DefaultScene.h"
#include "network/server/NetPlayer.h"
#include "network/server/NetScene.h"
#include "network/server/ServerBase.h"
#include "network/server/UdpServer.h"
#include "network/server/internal/ServerRuntime.h"
#include "platform/os/IpEndPoint.h"

namespace Net::Test {

template <typename Scene = Net::Server::DefaultScene>
class TestServerOf : public Net::Server::UdpServer<Net::Server::NetPlayer, Scene> {
 public:
  using Base = Net::Server::UdpServer<Net::Server::NetPlayer, Scene>;
  using Base::Server;

  // While set, flushes leave the queues as they are, for tests that read
  // the queues of a running server.
  std::atomic<bool> HoldSends{false};
  void SendDirect(const std::shared_ptr<Net::Server::NetPlayer>& player) override {
    if (!HoldSends) Base::SendDirect(player);
  }

  // A connected, logged-in player as the sessions would make it.
  std::shared_ptr<Net::Server::NetPlayer> AddLoggedIn(std::int32_t userId) {
    auto player = std::make_shared<Net::Server::NetPlayer>();
    player->UserID = userId;
    player->PlayerID = std::to_string(userId);
    player->Name = player->PlayerID;
    player->RemotePoint = Net::Os::IpEndPoint::Loopback(static_cast<std::uint16_t>(userId));
    player->Login = true;
    this->AllClients.TryAdd(player->RemotePoint, player);
    this->UIDClients.TryAdd(userId, player);
    this->Players.TryAdd(player->PlayerID, player);
    return player;
  }
};

using TestServer = TestServerOf<>;

// Everything a send queue holds, taken out in order.
inline std::vector<Net::Share::RPCModel> Drain(
    Net::System::QueueSafe<Net::Share::RPCModel>& queue) {
  std::vector<Net::Share::RPCModel> models;
  Net::Share::RPCModel model;
  while (queue.TryDequeue(model)) models.push_back(model);
  return models;
}

// The records of one packet the server wrote, read back with the framing
// reader as a client reads them: a datagram (`datagram`: its check head is
// verified) or a headless reliable batch. Bodies are copies; calls are
// decoded with the default codec.
inline std::vector<Net::Share::RPCModel> ReadPacket(const std::vector<std::uint8_t>& bytes,
                                                    bool datagram = true, bool md5 = false) {
  std::vector<Net::Share::RPCModel> models;
  Net::Wire::Framing::Hooks hooks;
  hooks.deserializeRpc = Net::Server::detail::DefaultDeserializeRpc;
  hooks.handler = [&models](Net::Share::RPCModel& model, Net::System::Segment&) {
    model.Flush();
    models.push_back(model);
  };
  Net::Wire::Framing reader(Net::Wire::Framing::Transport::Udp, std::move(hooks));
  reader.MD5CRC(md5);
  Net::System::Segment segment(Net::System::MakeSharedBytes(bytes), false);
  if (datagram)
    reader.ResolveBuffer(segment, false);
  else
    reader.DataHandle(segment);
  return models;
}

// Waits in 1 ms steps, up to WaitUntil's deadline.
inline bool WaitFor(const std::function<bool()>& done) {
  return WaitUntil(done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

}  // namespace Net::Test
