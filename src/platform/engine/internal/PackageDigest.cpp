/*
 * Hashes a whole buffer in one OpenSSL call and compares digests.
 */
#include "platform/engine/internal/PackageDigest.h"

#include <algorithm>

#include <openssl/evp.h>

#include "platform/runtime/Exceptions.h"

namespace VentorEngine::detail {

std::array<std::uint8_t, 32> PackageDigest(std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, 32> out{};
  unsigned int length = 0;
  // EVP_Digest reports success as 1.
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != out.size())
    throw Net::Rt::InvalidOperationException("SHA-256 failed");
  return out;
}

bool DigestMatches(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> expected) {
  // Tested before the comparison, which reads 32 bytes from expected; any other length is a
  // mismatch, not an error.
  if (expected.size() != 32) return false;
  const auto actual = PackageDigest(bytes);
  return std::equal(actual.begin(), actual.end(), expected.begin());
}

}  // namespace VentorEngine::detail
