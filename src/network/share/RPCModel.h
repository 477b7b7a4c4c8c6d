// One protocol message: its command, whether the body is a serialised call,
// the body (raw bytes, or on the receiving side the receive buffer and the
// body's window in it) and, for calls, the method's name or hash and the
// arguments. A value record: copies share the buffer and the arguments.
// A received model points into the receive buffer, which is reused once the
// record has been handled: a handler that keeps the body reads Buffer() (a
// copy) or calls Flush.
// Threads: one at a time; it moves through queues.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/ArgumentReader.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

// A method hash where an overload must tell it apart from a command byte or
// a method name (a bare 0 would also convert to text).
struct MethodHash {
  std::uint16_t value = 0;
  constexpr explicit MethodHash(std::uint16_t hash) : value(hash) {}
};

struct RPCModel : detail::ArgumentReader<RPCModel> {
  bool kernel = false;
  std::uint8_t cmd = 0;
  System::SharedBytes buffer;
  std::int32_t index = 0;
  std::int32_t count = 0;
  std::string func;
  std::uint16_t methodHash = 0;
  std::vector<Rt::Object> pars;
  bool serialize = false;
  bool bigData = false;

  RPCModel() = default;
  // Raw body; count = the buffer's length (a null buffer counts as empty).
  RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_);
  // A call by name or by hash, to be serialised by the writer.
  RPCModel(std::uint8_t cmd_, std::string func_, std::vector<Rt::Object> pars_);
  RPCModel(std::uint8_t cmd_, MethodHash hash, std::vector<Rt::Object> pars_);
  RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_, bool kernel_);
  // The readers' form: the body stays in the receive buffer.
  RPCModel(std::uint8_t cmd_, bool kernel_, System::SharedBytes buffer_, std::int32_t index_,
           std::int32_t size);
  RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_, bool kernel_, bool serialize_);
  RPCModel(std::uint8_t cmd_, System::SharedBytes buffer_, bool kernel_, bool serialize_,
           std::uint16_t methodHash_);
  RPCModel(std::uint8_t cmd_, std::string func_, std::vector<Rt::Object> pars_, bool kernel_,
           bool serialize_);
  RPCModel(std::uint8_t cmd_, std::string func_, std::vector<Rt::Object> pars_, bool kernel_,
           bool serialize_, std::uint16_t methodHash_);

  // The body as its own array: `buffer` itself once flushed, else a copy of
  // the count bytes from index (empty when count is 0). A window past the
  // array (a null buffer counts as empty) is an ArgumentException.
  System::SharedBytes Buffer() const;
  // Stores the array and takes its length as count.
  void Buffer(System::SharedBytes value);
  // Makes the body independent of a receive buffer that will be reused.
  void Flush();

  // "指令:{0} 内核:{1} 方法:{2} Mask:{3} 数据:{4}": the command's name,
  // kernel, func, methodHash and the buffer's length (0 without one).
  std::string ToString() const;

 private:
  friend class detail::ArgumentReader<RPCModel>;
  std::int32_t parsIndex = 0;
  bool isFill = false;
};

}  // namespace Net::Share
