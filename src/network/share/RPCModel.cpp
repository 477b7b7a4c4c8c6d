#include "network/share/RPCModel.h"

#include "platform/runtime/Exceptions.h"

namespace Net::Share {

System::SharedBytes RPCModel::Buffer() const {
  if (isFill) return buffer;
  if (count <= 0) return System::MakeSharedBytes(0);
  if (!buffer || index < 0 ||
      static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer->size())
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return System::MakeSharedBytes(
      std::vector<std::uint8_t>(buffer->begin() + index, buffer->begin() + index + count));
}

void RPCModel::Buffer(System::SharedBytes value) {
  count = value ? static_cast<std::int32_t>(value->size()) : 0;
  buffer = std::move(value);
}

void RPCModel::Flush() {
  buffer = Buffer();
  index = 0;
  isFill = true;
}

}  // namespace Net::Share
