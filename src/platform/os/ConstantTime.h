// Comparison of secrets (reconnect tokens) in a time that does not depend
// on where the bytes differ, so a peer cannot find a token byte by byte
// from response times. Any thread.
#pragma once

#include <cstdint>
#include <span>

namespace Net::Os {

class ConstantTime {
 public:
  // False when the lengths differ (the length is not secret).
  static bool Equals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
};

}  // namespace Net::Os
