// One ICMP echo request to an IPv4 address and the wait for its reply:
// through an unprivileged ICMP datagram socket where the system allows one,
// else a raw socket, else no echo at all (false).
//
// Threads: any; each call uses its own socket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Net::Os {

class IcmpEcho {
 public:
  // True when an echo reply with our payload arrives within timeoutMs
  // (real time). An address that is not a dotted quad gives false.
  static bool Ping(const std::string& address, const std::vector<std::uint8_t>& payload,
                   int timeoutMs, bool dontFragment);
};

}  // namespace Net::Os
