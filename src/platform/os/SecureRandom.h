// Random bytes from the operating system's generator (through libcrypto),
// for identifiers that must not be guessed. Any thread.
#pragma once

#include <cstdint>
#include <span>

namespace Net::Os {

class SecureRandom {
 public:
  // Throws InvalidOperationException when the generator fails.
  static void Fill(std::span<std::uint8_t> out);
};

}  // namespace Net::Os
