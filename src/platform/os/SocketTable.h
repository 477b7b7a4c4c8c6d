// The machine's socket tables as the kernel lists them (/proc/net/tcp,
// tcp6, udp, udp6): the local ports of TCP listeners, of UDP sockets and of
// TCP connections, and the IPv4 addresses of the machine's own host name.
// A table that cannot be read counts as empty. Threads: any.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Net::Os {

class SocketTable {
 public:
  static std::vector<std::uint16_t> TcpListenerPorts();
  static std::vector<std::uint16_t> UdpListenerPorts();
  static std::vector<std::uint16_t> TcpConnectionPorts();
  // Dotted IPv4 addresses of the host name, in the resolver's order.
  static std::vector<std::string> HostAddresses();
};

}  // namespace Net::Os
