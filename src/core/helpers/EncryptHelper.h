// The packet cipher (a byte scrambler keyed by an integer password, run over
// datagram heads and encoded calls), AES text helpers and an MD5 text digest.
// The cipher is integrity, not secrecy: its password travels with the
// program. Thread safe: each cipher call has its own generator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Net::Helper {

class EncryptHelper {
 public:
  // Passwords below this fail with "密码值不能小于10000000".
  static constexpr std::int32_t MinPassword = 10000000;

  // Scramble / unscramble in place and return the same array. A range outside
  // the buffer throws the range kind before any byte changes.
  static std::vector<std::uint8_t>& ToEncrypt(std::int32_t password,
                                              std::vector<std::uint8_t>& buffer);
  static std::vector<std::uint8_t>& ToEncrypt(std::int32_t password,
                                              std::vector<std::uint8_t>& buffer, int index,
                                              int count);
  static std::vector<std::uint8_t>& ToDecrypt(std::int32_t password,
                                              std::vector<std::uint8_t>& buffer);
  static std::vector<std::uint8_t>& ToDecrypt(std::int32_t password,
                                              std::vector<std::uint8_t>& buffer, int index,
                                              int count);
  // The same over raw memory (a pooled segment's bytes); the caller vouches
  // for the range.
  static void ToEncrypt(std::int32_t password, std::uint8_t* buffer, int index, int count);
  static void ToDecrypt(std::int32_t password, std::uint8_t* buffer, int index, int count);

  // AES-ECB with PKCS#7 under the UTF-8 key (16, 24 or 32 bytes), Base64 out.
  static std::string DESEncrypt(std::string_view encryptKey, std::string_view text);
  static std::string DESDecrypt(std::string_view encryptKey, std::string_view text);

  // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
  static std::string GetMD5(std::string_view text);
};

}  // namespace Net::Helper
