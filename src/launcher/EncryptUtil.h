// MD5 digests as 32 upper-case hexadecimal digits, of a text (its UTF-8
// bytes) or of a file. Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

class EncryptUtil {
 public:
  // None (the empty text) for an empty text.
  static std::string Md5(std::string_view text);
  // None (the empty text) for an empty path, a missing file or any failure
  // while reading.
  static std::string GetFileMD5(const std::string& path);
};
