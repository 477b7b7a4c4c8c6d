/*
 * Copies an endpoint's sockaddr_in into a byte vector; its padding is zeroed, so equal endpoints
 * give equal bytes.
 */
#include "platform/os/SocketAddress.h"

#include <netinet/in.h>

#include <cstring>

namespace Net::Os {

std::vector<std::uint8_t> SocketAddress::Bytes(const IpEndPoint& endpoint) {
  sockaddr_in address{};
  endpoint.ToSockAddr(address);
  std::vector<std::uint8_t> bytes(sizeof(address));
  std::memcpy(bytes.data(), &address, sizeof(address));
  return bytes;
}

}  // namespace Net::Os
