#include "core/helpers/EncryptHelper.h"

#include "core/helpers/internal/SubtractiveGenerator.h"
#include "platform/os/AesEcb.h"
#include "platform/os/Base64.h"
#include "platform/os/Md5.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Helper {
namespace {

void CheckPassword(std::int32_t password) {
  if (password < EncryptHelper::MinPassword)
    throw Rt::ArgumentException("密码值不能小于10000000", "password");
}

void CheckRange(const std::vector<std::uint8_t>& buffer, int index, int count) {
  if (count <= 0) return;
  if (index < 0 ||
      static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer.size())
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

template <bool Encrypt>
void Scramble(std::int32_t password, std::uint8_t* buffer, int index, int count) {
  CheckPassword(password);
  System::detail::SubtractiveGenerator rng(password);
  for (int p = index; p < index + count; ++p) {
    // Next(0, 255): floor(sample * 255), so 0..254.
    const auto r = static_cast<std::uint8_t>(static_cast<int>(rng.Sample() * 255));
    buffer[p] = Encrypt ? static_cast<std::uint8_t>(buffer[p] + r)
                        : static_cast<std::uint8_t>(buffer[p] - r);
  }
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::vector<std::uint8_t>& EncryptHelper::ToEncrypt(std::int32_t password,
                                                    std::vector<std::uint8_t>& buffer) {
  return ToEncrypt(password, buffer, 0, static_cast<int>(buffer.size()));
}

std::vector<std::uint8_t>& EncryptHelper::ToEncrypt(std::int32_t password,
                                                    std::vector<std::uint8_t>& buffer, int index,
                                                    int count) {
  CheckPassword(password);
  CheckRange(buffer, index, count);
  Scramble<true>(password, buffer.data(), index, count);
  return buffer;
}

std::vector<std::uint8_t>& EncryptHelper::ToDecrypt(std::int32_t password,
                                                    std::vector<std::uint8_t>& buffer) {
  return ToDecrypt(password, buffer, 0, static_cast<int>(buffer.size()));
}

std::vector<std::uint8_t>& EncryptHelper::ToDecrypt(std::int32_t password,
                                                    std::vector<std::uint8_t>& buffer, int index,
                                                    int count) {
  CheckPassword(password);
  CheckRange(buffer, index, count);
  Scramble<false>(password, buffer.data(), index, count);
  return buffer;
}

void EncryptHelper::ToEncrypt(std::int32_t password, std::uint8_t* buffer, int index, int count) {
  Scramble<true>(password, buffer, index, count);
}

void EncryptHelper::ToDecrypt(std::int32_t password, std::uint8_t* buffer, int index, int count) {
  Scramble<false>(password, buffer, index, count);
}

std::string EncryptHelper::DESEncrypt(std::string_view encryptKey, std::string_view text) {
  if (text.empty()) return {};
  return Os::Base64::Encode(Os::AesEcb::Encrypt(Bytes(encryptKey), Bytes(text)));
}

std::string EncryptHelper::DESDecrypt(std::string_view encryptKey, std::string_view text) {
  if (text.size() < 2) return {};
  const auto plain = Os::AesEcb::Decrypt(Bytes(encryptKey), Os::Base64::Decode(text));
  return std::string(plain.begin(), plain.end());
}

std::string EncryptHelper::GetMD5(std::string_view text) {
  return Os::Md5::ToHex(Os::Md5::Hash(text), false);
}

}  // namespace Net::Helper
