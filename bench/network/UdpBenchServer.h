// The server core over a UDP socket on 127.0.0.1 with a reliable-UDP kernel
// per player, as the datagram transport builds it, for the benchmarks that
// run our server against ENet; also the percentile both report and the
// guard that turns a failed run into the benchmark's error.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "network/plugins/LumoKernel.h"
#include "network/server/DefaultScene.h"
#include "network/server/NetPlayer.h"
#include "network/server/ServerBase.h"
#include "network/share/NetCmd.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"

namespace bench {

class UdpBenchServer
    : public Net::Server::ServerBase<Net::Server::NetPlayer, Net::Server::DefaultScene> {
 public:
  using Base = Net::Server::ServerBase<Net::Server::NetPlayer, Net::Server::DefaultScene>;
  using Base::AcceptHander;

  ~UdpBenchServer() override { Close(); }

  void CreateServerSocket(std::uint16_t port) override {
    auto socket = std::make_unique<Net::Os::UdpSocket>();
    socket->Bind(Net::Os::IpEndPoint::Loopback(port));
    socket->SetReceiveBufferSize(4 << 20);
    socket->SetSendBufferSize(4 << 20);
    Port = socket->LocalEndPoint().Port;
    Server = std::move(socket);
  }
  void AcceptHander(const PlayerPtr& player) override {
    auto kernel = std::make_shared<Net::Plugins::LumoKernel>();
    kernel->MTU(static_cast<std::uint16_t>(MTU));
    kernel->RTO(RTO);
    kernel->MTPS(MTPS);
    kernel->FlowControl(FlowControl);
    kernel->RemotePoint(player->RemotePoint);
    std::weak_ptr<Net::Server::NetPlayer> weak = player;
    kernel->OnSender([this, weak](const Net::System::SharedBytes& packet) {
      if (auto p = weak.lock())
        Send(p, Net::Share::RPCModel(Net::Share::NetCmd::ReliableTransport, packet));
    });
    player->Lumo = kernel;
  }
};

inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(at, v.size() - 1)];
}

inline void Guard(benchmark::State& state, const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

}  // namespace bench
