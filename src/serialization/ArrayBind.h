// ArrayBind<ElementBind>: the array binding over a record's element binding,
// the base of every N`ArrayBind` (built-in and generated):
//
//   struct NetVector3ArrayBind final : Binding::ArrayBind<NetVector3Bind> {};
//
// Write: the length as a compact integer, then each element in index order
// through the element binding (each with its own mask; no presence bit, no
// null marker). Read: the count; 0 gives an empty array; a negative count
// fails with OverflowException; a count the remaining bytes cannot hold
// fails before anything is allocated. Stateless; any thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/stream/Segment.h"
#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/BindReadGuard.h"
#include "serialization/ISerialize.h"

namespace Binding {

// The value type an element binding serves.
template <typename ElementBind>
using BoundType = std::remove_cvref_t<decltype(std::declval<const ElementBind&>().Read(
    std::declval<Net::System::Segment&>()))>;

template <typename ElementBind>
class ArrayBind : public Net::Serialize::ISerialize<std::vector<BoundType<ElementBind>>> {
 public:
  using Element = BoundType<ElementBind>;
  // Elements reserved ahead at most; longer arrays grow as they are read.
  static constexpr std::int32_t kReserveLimit = 1 << 16;

  void Write(const std::vector<Element>& value, Net::System::Segment& stream) const override {
    const Net::Serialize::BindReadGuard depth;
    if (value.size() > static_cast<std::size_t>(INT32_MAX))
      throw Net::Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
    stream.Write(static_cast<std::int32_t>(value.size()));
    const ElementBind bind;
    for (const Element& item : value) bind.Write(item, stream);
  }

  std::vector<Element> Read(Net::System::Segment& stream) const override {
    const Net::Serialize::BindReadGuard depth;
    const std::int32_t count = Net::Serialize::BindReadGuard::ReadCount(stream);
    if (count < 0)
      throw Net::Rt::OverflowException("Arithmetic operation resulted in an overflow.");
    std::vector<Element> value;
    ReadElements(stream, count, value);
    return value;
  }

  // Appends count elements read through the element binding.
  // REQUIRES: count came from BindReadGuard::ReadCount (each element takes
  // at least its mask byte) and is not negative.
  static void ReadElements(Net::System::Segment& stream, std::int32_t count,
                           std::vector<Element>& out) {
    out.reserve(out.size() + static_cast<std::size_t>(std::min(count, kReserveLimit)));
    const ElementBind bind;
    for (std::int32_t i = 0; i < count; ++i) out.push_back(bind.Read(stream));
  }
};

}  // namespace Binding
