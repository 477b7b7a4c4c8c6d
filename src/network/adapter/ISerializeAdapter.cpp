#include "network/adapter/ISerializeAdapter.h"

#include "core/helpers/EncryptHelper.h"

namespace Net::Adapter {

std::vector<std::uint8_t> ISerializeAdapter::Scrambled(std::vector<std::uint8_t> bytes) const {
  if (IsEncrypt) Helper::EncryptHelper::ToEncrypt(Password, bytes);
  return bytes;
}

bool ISerializeAdapter::Unscramble(const System::SharedBytes& buffer, std::int32_t index,
                                   std::int32_t count) const {
  if (buffer == nullptr || index < 0 || count < 0 ||
      static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer->size())
    return false;
  if (IsEncrypt) Helper::EncryptHelper::ToDecrypt(Password, *buffer, index, count);
  return true;
}

}  // namespace Net::Adapter
