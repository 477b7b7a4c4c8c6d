/*
 * Builds a message from raw bytes, from a window of a receive buffer or from a call, and hands out
 * its body. The buffer constructors set buffer and count; the call constructors leave both at
 * their defaults and fill func or methodHash with pars. The reading Buffer() checks index and
 * count against the array, and Flush goes through it. After Flush the model holds its own array,
 * and later reads return that array without a copy.
 */
#include "network/share/RPCModel.h"

#include "network/share/NetCmd.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Share {

namespace {

std::int32_t LengthOf(const System::SharedBytes& bytes) {
  return bytes ? static_cast<std::int32_t>(bytes->size()) : 0;
}

}  // namespace

// The class declares buffer before count, so buffer is already set when LengthOf reads it; buffer_
// has been moved from by then.
RPCModel::RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_)
    : cmd(cmd_), buffer(std::move(buffer_)), count(LengthOf(buffer)) {}

RPCModel::RPCModel(std::uint8_t cmd_, std::string func_, std::vector<Rt::Object> pars_)
    : kernel(true), cmd(cmd_), func(std::move(func_)), pars(std::move(pars_)), serialize(true) {}

RPCModel::RPCModel(std::uint8_t cmd_, MethodHash hash, std::vector<Rt::Object> pars_)
    : kernel(true), cmd(cmd_), methodHash(hash.value), pars(std::move(pars_)), serialize(true) {}

RPCModel::RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_, bool kernel_)
    : kernel(kernel_), cmd(cmd_), buffer(std::move(buffer_)), count(LengthOf(buffer)) {}

// index_ and size are stored as given; they are checked when Buffer() is called.
RPCModel::RPCModel(std::uint8_t cmd_, bool kernel_, System::SharedBytes buffer_,
                   std::int32_t index_, std::int32_t size)
    : kernel(kernel_), cmd(cmd_), buffer(std::move(buffer_)), index(index_), count(size) {}

RPCModel::RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_, bool kernel_, bool serialize_)
    : kernel(kernel_),
      cmd(cmd_),
      buffer(std::move(buffer_)),
      count(LengthOf(buffer)),
      serialize(serialize_) {}

RPCModel::RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_, bool kernel_, bool serialize_,
                   std::uint16_t methodHash_)
    : RPCModel(cmd_, std::move(buffer_), kernel_, serialize_) {
  // A delegating constructor cannot initialise members in its list, so the hash is assigned here.
  methodHash = methodHash_;
}

RPCModel::RPCModel(std::uint8_t cmd_, std::string func_, std::vector<Rt::Object> pars_,
                   bool kernel_, bool serialize_)
    : kernel(kernel_),
      cmd(cmd_),
      func(std::move(func_)),
      pars(std::move(pars_)),
      serialize(serialize_) {}

RPCModel::RPCModel(std::uint8_t cmd_, std::string func_, std::vector<Rt::Object> pars_,
                   bool kernel_, bool serialize_, std::uint16_t methodHash_)
    : RPCModel(cmd_, std::move(func_), std::move(pars_), kernel_, serialize_) {
  methodHash = methodHash_;
}

System::SharedBytes RPCModel::Buffer() const {
  if (isFill) return buffer ? buffer : System::MakeSharedBytes(0);
  const std::int64_t length = LengthOf(buffer);
  // The sum is taken in 64 bits so that a large index plus count cannot overflow. With 100 bytes,
  // index 90 and count 10 pass (100 > 100 is false), while count 11 throws.
  if (index < 0 || count < 0 || std::int64_t{index} + count > length)
    throw Rt::ArgumentException(
        "Offset and length were out of bounds for the array or count is greater than the "
        "number of elements from index to the end of the source collection.");
  // A null buffer passes the check above with index 0 and count 0, so this return must come before
  // buffer is dereferenced.
  if (count == 0) return System::MakeSharedBytes(0);
  return System::MakeSharedBytes(
      std::vector<std::uint8_t>(buffer->begin() + index, buffer->begin() + index + count));
}

void RPCModel::Buffer(System::SharedBytes value) {
  // The length is read before the move takes the array out of value.
  count = LengthOf(value);
  buffer = std::move(value);
}

void RPCModel::Flush() {
  // Buffer() needs the old index, so the reset comes after it. With index 12 and count 5 the new
  // array has 5 bytes and count stays right. If the window is bad, the throw leaves the model
  // unchanged.
  buffer = Buffer();
  index = 0;
  isFill = true;
}

std::string RPCModel::ToString() const {
  return Rt::FormatNoThrow("指令:{0} 内核:{1} 方法:{2} Mask:{3} 数据:{4}",
                           std::string(NetCmd::GetName(cmd)), kernel, func, methodHash,
                           LengthOf(buffer));
}

}  // namespace Net::Share
