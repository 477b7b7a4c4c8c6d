// BindReadGuard: the input limits as the bindings apply them. A guard object
// is one level of nesting on the calling thread while it lives (the shared
// Rt::DepthGuard, failing with the bindings' own text); array, list and map
// bindings hold one, and so does every generated binding of a record, so
// that neither hostile input nor a reference cycle can nest past
// InputLimits' MaxDepth. ReadCount reads an element count and refuses one
// that the bytes left in the buffer could never hold, or that passes
// MaxElements, before anything is allocated.
//
// Per thread; a guard is destroyed on the thread that made it.
#pragma once

#include <cstdint>

#include "core/stream/Segment.h"
#include "platform/runtime/InputLimits.h"

namespace Net::Serialize {

class BindReadGuard : public Rt::DepthGuard {
 public:
  static constexpr const char* kTooDeep = "序列化嵌套太深!";

  // InvalidOperationException "序列化嵌套太深!" past MaxDepth levels.
  BindReadGuard() : Rt::DepthGuard(kTooDeep) {}

  // A compact element count. A count that minBytes-byte elements cannot fit
  // in after Position, or past MaxElements, throws IndexOutOfRangeException,
  // as reading past the buffer does; a negative count is returned as read,
  // for the binding's own error. REQUIRES: minBytes >= 0.
  static std::int32_t ReadCount(System::Segment& stream, std::int32_t minBytes = 1);
};

}  // namespace Net::Serialize
