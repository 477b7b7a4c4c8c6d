#include "platform/os/Base64.h"

#include <openssl/evp.h>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {
namespace {

constexpr const char* kNotBase64 =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
    "two padding characters, or an illegal character among the padding characters.";

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
  // EVP_DecodeBlock is lenient about padding and layout; check the form first.
  if (text.size() % 4 != 0) throw Rt::FormatException(kNotBase64);
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      if (i + 2 < text.size()) throw Rt::FormatException(kNotBase64);
      ++padding;
    } else if (padding || !IsBase64Char(c)) {
      throw Rt::FormatException(kNotBase64);
    }
  }
  std::vector<std::uint8_t> out(3 * (text.size() / 4));
  if (text.empty()) return out;
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) throw Rt::FormatException(kNotBase64);
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

}  // namespace Net::Os
