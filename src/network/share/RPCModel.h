// One protocol message: its command, whether the body is a serialised call,
// the body (raw bytes, or on the receiving side the receive buffer and the
// body's window in it) and, for calls, the method's name or hash and the
// arguments. A value record: copies share the buffer and the arguments.
// Threads: one at a time; it moves through queues.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/ArgumentReader.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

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

  // The body as its own array: `buffer` itself once flushed, else a copy of
  // the count bytes from index (empty when count is 0).
  System::SharedBytes Buffer() const;
  // Stores the array and takes its length as count.
  void Buffer(System::SharedBytes value);
  // Makes the body independent of a receive buffer that will be reused.
  void Flush();

 private:
  friend class detail::ArgumentReader<RPCModel>;
  std::int32_t parsIndex = 0;
  bool isFill = false;
};

}  // namespace Net::Share
