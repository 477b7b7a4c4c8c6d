/*
 * Hands libcrypto's MD5 algorithm to the shared digest base.
 */
#include "platform/os/Md5.h"

#include <openssl/evp.h>

namespace Net::Os {

Md5::Md5() : BasicDigest(EVP_md5()) {}

}  // namespace Net::Os
