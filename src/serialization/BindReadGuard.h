// BindReadGuard: the limits bindings apply to input before they trust it.
// A guard object counts one level of nesting on the calling thread while it
// lives; array, list and map bindings hold one, and so should a generated
// binding of a record that can contain itself, so that neither hostile input
// nor a reference cycle can nest without bound. CheckCount refuses an
// element count that the bytes left in the buffer could never hold, before
// anything is allocated.
//
// Per thread; a guard is destroyed on the thread that made it.
#pragma once

#include <cstdint>

#include "core/stream/Segment.h"

namespace Net::Serialize {

class BindReadGuard {
 public:
  static constexpr int MaxDepth = 64;

  // InvalidOperationException "序列化嵌套太深!" past MaxDepth levels.
  BindReadGuard();
  ~BindReadGuard();
  BindReadGuard(const BindReadGuard&) = delete;
  BindReadGuard& operator=(const BindReadGuard&) = delete;

  // IndexOutOfRangeException, as reading past the buffer gives, when count
  // elements of at least minBytes each cannot follow Position.
  // REQUIRES: count >= 0, minBytes >= 0.
  static void CheckCount(const System::Segment& stream, std::int32_t count, std::int32_t minBytes);

 private:
  static thread_local int depth_;
};

}  // namespace Net::Serialize
