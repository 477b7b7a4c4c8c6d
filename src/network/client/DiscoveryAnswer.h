// The answer to LAN discovery: a bare datagram holding the server's IPv4
// address as UTF-16 little-endian text. Anything else that reaches the
// discovering socket (a malformed text, another address family's form) is
// not an answer and the search goes on.
//
// Threads: any (no state).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Net::Client {

class DiscoveryAnswer {
 public:
  // The dotted-quad address the datagram holds, or none.
  static std::optional<std::string> Parse(const std::uint8_t* data, std::size_t count);
};

}  // namespace Net::Client
