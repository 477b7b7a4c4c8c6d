/*
 * Converts an endpoint between text, the system's sockaddr_in and the stored value. Address stays
 * in network byte order throughout, while Port is held in host order, so only the port is swapped
 * on the way to and from a sockaddr_in.
 */
#include "platform/os/IpEndPoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/SocketException.h"

namespace Net::Os {

IpEndPoint IpEndPoint::Parse(std::string_view address, std::uint16_t port) {
  // inet_pton needs a terminated string, which a string_view does not promise.
  const std::string text(address);
  in_addr parsed{};
  if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
    throw SocketException(EINVAL, "invalid IPv4 address \"" + text + "\"");
  return IpEndPoint{parsed.s_addr, port};
}

IpEndPoint IpEndPoint::Loopback(std::uint16_t port) {
  return IpEndPoint{htonl(INADDR_LOOPBACK), port};
}

std::uint32_t IpEndPoint::AddressValue() const {
  // s_addr holds the octets in memory order; read them as little-endian.
  std::uint8_t octets[4];
  std::memcpy(octets, &Address, 4);
  return static_cast<std::uint32_t>(octets[0]) | static_cast<std::uint32_t>(octets[1]) << 8 |
         static_cast<std::uint32_t>(octets[2]) << 16 | static_cast<std::uint32_t>(octets[3]) << 24;
}

std::string IpEndPoint::AddressText() const {
  char text[INET_ADDRSTRLEN] = {};
  in_addr addr{};
  addr.s_addr = Address;
  inet_ntop(AF_INET, &addr, text, sizeof text);
  return text;
}

std::string IpEndPoint::ToString() const { return AddressText() + ":" + std::to_string(Port); }

void IpEndPoint::ToSockAddr(sockaddr_in& out) const {
  // Clears the padding too, so no stray bytes reach a caller that copies the whole struct.
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_addr.s_addr = Address;
  out.sin_port = htons(Port);
}

IpEndPoint IpEndPoint::FromSockAddr(const sockaddr_in& in) {
  return IpEndPoint{in.sin_addr.s_addr, ntohs(in.sin_port)};
}

}  // namespace Net::Os
