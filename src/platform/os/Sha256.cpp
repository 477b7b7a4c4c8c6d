/*
 * Hands libcrypto's SHA-256 algorithm to the shared digest base.
 */
#include "platform/os/Sha256.h"

#include <openssl/evp.h>

namespace Net::Os {

Sha256::Sha256() : BasicDigest(EVP_sha256()) {}

}  // namespace Net::Os
