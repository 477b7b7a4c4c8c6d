// GenericBind<ElementBind>: the list binding over a record's element
// binding, the base of every N`GenericBind` (built-in and generated):
//
//   struct NetVector3GenericBind final : Binding::GenericBind<NetVector3Bind> {};
//
// The same bytes as ArrayBind: the count, then each element in list order.
// Read makes a list with its capacity set to the count; a negative count
// fails with ArgumentOutOfRangeException("capacity"), as making a list of
// negative capacity does; a count the remaining bytes cannot hold fails
// before anything is allocated. Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/stream/Segment.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/List.h"
#include "serialization/ArrayBind.h"
#include "serialization/BindReadGuard.h"
#include "serialization/ISerialize.h"

namespace Binding {

template <typename ElementBind>
class GenericBind : public Net::Serialize::ISerialize<Net::Rt::List<BoundType<ElementBind>>> {
 public:
  using Element = BoundType<ElementBind>;

  void Write(const Net::Rt::List<Element>& value, Net::System::Segment& stream) const override {
    ArrayBind<ElementBind>().Write(value.Items(), stream);
  }

  Net::Rt::List<Element> Read(Net::System::Segment& stream) const override {
    const Net::Serialize::BindReadGuard depth;
    const std::int32_t count = Net::Serialize::BindReadGuard::ReadCount(stream);
    if (count < 0) throw Net::Rt::ArgumentOutOfRangeException("capacity");
    Net::Rt::List<Element> value;
    ArrayBind<ElementBind>::ReadElements(stream, count, value.Items());
    return value;
  }
};

}  // namespace Binding
