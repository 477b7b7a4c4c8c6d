// Port helpers for a game's server code: the first free port of a range,
// whether a port is in use by a TCP listener, a UDP socket or a TCP
// connection of the machine, and the machine's first IPv4 address.
// Threads: any.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Net::Server {

class NetPort {
 public:
  // The first port p with startPort <= p < MaxPort that is not in use, or -1.
  static std::int32_t GetFirstAvailablePort(std::int32_t startPort, std::int32_t MaxPort);
  static bool PortIsAvailable(std::int32_t port);
  // TCP listeners, then UDP listeners, then TCP connections (duplicates kept).
  static std::vector<std::int32_t> PortIsUsed();
  // The first IPv4 address of the host name, or "".
  static std::string GetIP();
};

}  // namespace Net::Server
