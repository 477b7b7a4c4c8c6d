// MD5 (RFC 1321) digests over libcrypto: one-shot over bytes, text or a whole
// file (Hash, HashFile), or incremental with Update and Final; ToHex gives
// the digits. The static functions are safe from any thread; one object is
// used by one thread at a time.
#pragma once

#include "platform/os/internal/EvpDigest.h"

namespace Net::Os {

class Md5 : public detail::BasicDigest<Md5, 16> {
 public:
  Md5();
};

}  // namespace Net::Os
