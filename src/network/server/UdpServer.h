// The datagram transport: one non-blocking UDP socket on any local address,
// read by the core's receive threads, and a reliable-UDP channel per player
// whose packets travel as records of command 15 in ordinary datagrams.
// Generic like ServerBase; UdpServer<> is the ready form over NetPlayer and
// DefaultScene.
//
// A new player is served by the receive thread that read its first
// datagram, so its first records are not handed to another thread.
//
// Threads: as ServerBase.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "network/server/DefaultScene.h"
#include "network/server/NetPlayer.h"
#include "network/server/ServerBase.h"
#include "network/server/internal/ReliableChannel.h"
#include "network/share/NetCmd.h"
#include "network/share/ThreadGroup.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"

namespace Net::Server {

template <typename Player = NetPlayer, typename Scene = DefaultScene>
class UdpServer : public ServerBase<Player, Scene> {
 public:
  using Base = ServerBase<Player, Scene>;
  using typename Base::PlayerPtr;

  // Asked of the system for the shared socket; it may grant less.
  static constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

  // After Start(0) Port holds the port the system chose.
  void CreateServerSocket(std::uint16_t port) override {
    auto socket = std::make_unique<Os::UdpSocket>();
    socket->SetNonBlocking(true);
    socket->RaiseReceiveBuffer(kReceiveBufferBytes);
    socket->Bind(Os::IpEndPoint{0, port});
    this->Port = socket->LocalEndPoint().Port;
    this->Server = std::move(socket);
  }

  // The group of the receive thread running the accept; from any other
  // thread, the groups in turn.
  void OnThreadQueueSet(const PlayerPtr& player) override {
    const Current& current = CurrentGroup();
    if (current.server == this && current.group) {
      player->Group = current.group;
      return;
    }
    Base::OnThreadQueueSet(player);
  }

  // The player's reliable channel with the server's settings; its packets
  // go out through the unreliable queue.
  void AcceptHander(const PlayerPtr& player) override {
    detail::GiveReliableChannel(*this, player);
  }
  using Base::AcceptHander;

  // Marks the thread as this server's receive thread of the group. Kept
  // on the thread itself: the group table is still being filled while the
  // first receive threads run.
  void ProcessReceive(const std::shared_ptr<Share::ThreadGroup>& group) override {
    CurrentGroup() = Current{this, group};
    Base::ProcessReceive(group);
    CurrentGroup() = Current{};
  }

 private:
  struct Current {
    const void* server = nullptr;
    std::shared_ptr<Share::ThreadGroup> group;
  };
  static Current& CurrentGroup() {
    thread_local Current current;
    return current;
  }
};

}  // namespace Net::Server
