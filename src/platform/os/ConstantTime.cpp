#include "platform/os/ConstantTime.h"

#include <openssl/crypto.h>

namespace Net::Os {

bool ConstantTime::Equals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace Net::Os
