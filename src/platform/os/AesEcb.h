// AES in ECB mode with PKCS#7 padding over libcrypto. The key length picks
// AES-128, -192 or -256. Thread safe. Keys are never logged or kept.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Net::Os {

class AesEcb {
 public:
  // Throws ArgumentException when the key is not 16, 24 or 32 bytes.
  static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> plain);
  // Throws SerializationException ("Padding is invalid ...") when the data
  // does not decrypt and unpad.
  static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> cipher);
};

}  // namespace Net::Os
