#include "LoadServer.h"

#include <memory>

#include "network/server/TcpServer.h"
#include "network/server/UdpServer.h"

namespace Net::Load {

namespace {

template <typename TServer>
RunningServer Start() {
  auto server = std::make_shared<TServer>();
  server->Start(0);
  return {server->Port, [server] { server->Close(); }};
}

}  // namespace

RunningServer StartLoadServer(Transport transport) {
  if (transport == Transport::Udp) return Start<Server::UdpServer<>>();
  return Start<Server::TcpServer<>>();
}

}  // namespace Net::Load
