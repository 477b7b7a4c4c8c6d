// SHA-256 (FIPS 180-4) digests over libcrypto: one-shot over bytes, text or a whole
// file (Hash, HashFile), or incremental with Update and Final; ToHex gives
// the digits. The static functions are safe from any thread; one object is
// used by one thread at a time.
#pragma once

#include "platform/os/internal/EvpDigest.h"

namespace Net::Os {

class Sha256 : public detail::BasicDigest<Sha256, 32> {
 public:
  Sha256();
};

}  // namespace Net::Os
