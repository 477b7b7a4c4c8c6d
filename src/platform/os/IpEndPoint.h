// An IPv4 address and port, the address form every socket of the framework
// takes and reports. The address is kept in network byte order as the
// sockets use it. A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sockaddr_in;

namespace Net::Os {

struct IpEndPoint {
  // Network byte order.
  std::uint32_t Address = 0;
  std::uint16_t Port = 0;

  // Dotted-quad text ("127.0.0.1"); SocketException when it is not one.
  static IpEndPoint Parse(std::string_view address, std::uint16_t port);
  static IpEndPoint Loopback(std::uint16_t port);

  // The four octets as a little-endian 32-bit value, first octet lowest.
  std::uint32_t AddressValue() const;
  // "a.b.c.d:port".
  std::string ToString() const;
  // "a.b.c.d".
  std::string AddressText() const;

  void ToSockAddr(sockaddr_in& out) const;
  static IpEndPoint FromSockAddr(const sockaddr_in& in);

  bool operator==(const IpEndPoint&) const = default;
};

}  // namespace Net::Os
