/*
 * Encrypts and decrypts whole buffers with AES in ECB mode through OpenSSL, both directions
 * sharing one routine.
 */
#include "platform/os/AesEcb.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

// The key's length in bytes picks the AES variant; any other length throws before a context is
// made.
const EVP_CIPHER* CipherFor(std::size_t keyLength) {
  switch (keyLength) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      throw Rt::ArgumentException("Specified key is not a valid size for this algorithm.", "key");
  }
}

std::vector<std::uint8_t> Run(std::span<const std::uint8_t> key, std::span<const std::uint8_t> in,
                              bool encrypt) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  // Frees the context on every way out, the throws included.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  if (!ctx) throw std::bad_alloc();
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    throw Rt::InvalidOperationException("AES initialisation failed.");
  // OpenSSL's default padding adds 1 to 16 bytes when encrypting, so 32 spare bytes suffice: 20
  // bytes become 32, 16 become 32, and empty input becomes 16.
  std::vector<std::uint8_t> out(in.size() + 32);
  int written = 0, tail = 0;
  // Update handles whole blocks and Final the last one, written straight after them. When
  // decrypting, Final fails if the length is not a multiple of 16 or the padding is malformed.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) !=
          1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    throw Rt::SerializationException("Padding is invalid and cannot be removed.");
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace

std::vector<std::uint8_t> AesEcb::Encrypt(std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> plain) {
  return Run(key, plain, true);
}

std::vector<std::uint8_t> AesEcb::Decrypt(std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> cipher) {
  return Run(key, cipher, false);
}

}  // namespace Net::Os
