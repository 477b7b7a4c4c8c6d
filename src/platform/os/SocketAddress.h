// The platform's socket-address byte form of an endpoint (the bytes of a
// sockaddr_in), for code above the os layer that keeps an address as bytes.
// Threads: any.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/IpEndPoint.h"

namespace Net::Os {

class SocketAddress {
 public:
  static std::vector<std::uint8_t> Bytes(const IpEndPoint& endpoint);
};

}  // namespace Net::Os
