#include "LoadServer.h"

#include <memory>
#include <string>

#include "network/server/UdpServer.h"
#include "platform/runtime/Exceptions.h"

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
  throw Rt::NotSupportedException(std::string(TransportName(transport)) + ": transport not built");
}

}  // namespace Net::Load
