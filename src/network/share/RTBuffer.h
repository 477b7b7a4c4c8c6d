// A buffer with a time stamp. Offered for completeness; nothing in the
// framework builds or reads one. One thread at a time.
#pragma once

#include "core/stream/SharedBytes.h"
#include "platform/runtime/DateTime.h"

namespace Net::Share {

class RTBuffer {
 public:
  Rt::DateTime time;
  System::SharedBytes buffer;

  explicit RTBuffer(System::SharedBytes buffer_) : buffer(std::move(buffer_)) {}
  RTBuffer(Rt::DateTime time_, System::SharedBytes buffer_)
      : time(time_), buffer(std::move(buffer_)) {}
};

}  // namespace Net::Share
