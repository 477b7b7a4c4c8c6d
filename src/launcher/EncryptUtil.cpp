#include "launcher/EncryptUtil.h"

#include <exception>

#include "platform/os/Md5.h"

std::string EncryptUtil::Md5(std::string_view text) {
  if (text.empty()) return {};
  return Net::Os::Md5::ToHex(Net::Os::Md5::Hash(text), true);
}

std::string EncryptUtil::GetFileMD5(const std::string& path) {
  if (path.empty()) return {};
  try {
    return Net::Os::Md5::ToHex(Net::Os::Md5::HashFile(path), true);
  } catch (const std::exception&) {
    return {};
  }
}
