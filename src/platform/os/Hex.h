// Hexadecimal text of bytes, two digits per byte. Stateless; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Net::Os {

class Hex {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes, bool upperCase);
};

}  // namespace Net::Os
