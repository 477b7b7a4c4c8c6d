// Standard Base64 with padding (RFC 4648), over libcrypto. Thread safe.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Net::Os {

class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  // Throws FormatException for text that is not padded standard Base64.
  static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace Net::Os
