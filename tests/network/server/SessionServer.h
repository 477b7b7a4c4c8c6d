// Test helper: the datagram transport (UdpServer) over a player that
// records the hooks the dispatch table calls; the server's own sender puts
// what the sessions queue on the wire. It also records the calls of the
// remote-call and file hooks.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/stream/BufferPool.h"
#include "network/server/NetPlayer.h"
#include "network/server/NetScene.h"
#include "network/server/ServerBase.h"
#include "network/server/UdpServer.h"
#include "network/share/NetCmd.h"
#include "network/wire/Framing.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"

namespace Net::Test {

// What a player's own hooks saw, as "hook:command".
class SessionPlayer : public Net::Server::NetPlayer {
 public:
  void OnRpcExecute(const Net::Share::RPCModel& model) override { Note("entity", model.cmd); }
  void OnRevdBufferHandle(const Net::Share::RPCModel& model) override {
    Note("playerBuffer", model.cmd);
  }
  void OnSyncPropertyHandler(const Net::Share::RPCModel& model) override {
    Note("property", model.cmd);
  }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(lock_);
    return calls_;
  }

 private:
  void Note(const char* hook, std::uint8_t cmd) {
    std::lock_guard lock(lock_);
    calls_.push_back(std::string(hook) + ":" + std::to_string(cmd));
  }
  mutable std::mutex lock_;
  std::vector<std::string> calls_;
};

class SessionScene : public Net::Server::NetScene<SessionPlayer> {};

class SessionServer : public Net::Server::UdpServer<SessionPlayer, SessionScene> {
 public:
  using Base = Net::Server::UdpServer<SessionPlayer, SessionScene>;
  using PlayerPtr = Base::PlayerPtr;
  using Base::AcceptHander;

  SessionServer() { MaxThread = 2; }
  ~SessionServer() override { Close(); }

  std::uint16_t LocalPort() const { return Port; }
  Net::Os::IpEndPoint Endpoint() const { return Net::Os::IpEndPoint::Loopback(LocalPort()); }
  // The player of a peer's port.
  PlayerPtr PlayerOf(std::uint16_t port) const {
    PlayerPtr player;
    AllClients.TryGetValue(Net::Os::IpEndPoint::Loopback(port), player);
    return player;
  }
  // What the server-side hooks saw, as "hook:command" or "download:key".
  std::vector<std::string> Calls() const {
    std::lock_guard lock(callsLock_);
    return calls_;
  }

  void OnRpcExecute(const PlayerPtr& player, const Net::Share::RPCModel& model) override {
    (void)player;
    Note("call:" + std::to_string(model.cmd));
  }
  void OnReceiveBuffer(PlayerPtr, const Net::Share::RPCModel& model) override {
    Note("serverBuffer:" + std::to_string(model.cmd));
  }
  void OnFileChunk(const PlayerPtr&, const Net::Share::RPCModel& model) override {
    Note("chunk:" + std::to_string(model.count));
  }
  void DownloadHandler(const PlayerPtr&, std::int32_t key) override {
    Note("download:" + std::to_string(key));
  }

 private:
  void Note(std::string call) {
    std::lock_guard lock(callsLock_);
    calls_.push_back(std::move(call));
  }

  mutable std::mutex callsLock_;
  std::vector<std::string> calls_;
};

}  // namespace Net::Test
