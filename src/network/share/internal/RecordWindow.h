// A reader over the window [index, index + count) of a received array: the
// body of one record inside a receive buffer. Reads are checked against the
// window's end, not the array's, so a record never reads its neighbour.
#pragma once

#include <cstdint>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Share::detail {

struct RecordWindow {
  System::Segment segment;
  std::int32_t end;

  RecordWindow(const System::SharedBytes& buffer, std::int32_t index, std::int32_t count)
      : segment(buffer ? buffer : System::MakeSharedBytes(0), false), end(index + count) {
    if (index < 0 || count < 0 ||
        std::int64_t{index} + count > static_cast<std::int64_t>(segment.Buffer->size()))
      ThrowPastEnd();
    segment.Position = index;
  }
  // After each read: IndexOutOfRangeException once past the window.
  void Check() const {
    if (segment.Position > end) ThrowPastEnd();
  }
  std::int32_t Remaining() const { return end - segment.Position; }

  [[noreturn]] static void ThrowPastEnd() {
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  }
};

}  // namespace Net::Share::detail
