/*
 * Fills a span with libcrypto's random bytes; an empty span needs no call.
 */
#include "platform/os/SecureRandom.h"

#include <algorithm>
#include <climits>

#include <openssl/rand.h>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {

void SecureRandom::Fill(std::span<std::uint8_t> out) {
  while (!out.empty()) {
    // RAND_bytes counts in int, so a longer span is filled in pieces.
    const std::size_t piece = std::min<std::size_t>(out.size(), INT_MAX);
    if (RAND_bytes(out.data(), static_cast<int>(piece)) != 1)
      throw Rt::InvalidOperationException("the random generator failed");
    out = out.subspan(piece);
  }
}

}  // namespace Net::Os
