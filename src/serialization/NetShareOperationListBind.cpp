/*
 * Carries a frame number and its operations behind a two-bit mask, with Read consuming them in the
 * order Write appends them. The operations themselves are delegated to the array binding.
 */
#include "serialization/NetShareOperationListBind.h"

#include <memory>
#include <vector>

#include "serialization/FieldMask.h"
#include "serialization/NetShareOperationBind.h"

namespace Binding {

void NetShareOperationListBind::Write(const Net::Share::OperationList& value,
                                      Net::System::Segment& stream) const {
  using Mask = Net::Serialize::FieldMask<2>;
  Mask mask;
  const std::int32_t start = Mask::Begin(stream);
  if (value.frame != 0) {
    mask.Set(0);
    stream.Write(value.frame);
  }
  // Tests the pointer, not the element count, so an empty array still sets its bit.
  if (value.operations) {
    mask.Set(1);
    NetShareOperationArrayBind().Write(*value.operations, stream);
  }
  mask.End(stream, start);
}

Net::Share::OperationList NetShareOperationListBind::Read(Net::System::Segment& stream) const {
  const auto mask = Net::Serialize::FieldMask<2>::Read(stream);
  Net::Share::OperationList value;
  if (mask.Has(0)) value.frame = stream.ReadUInt32();
  // The array read is moved into a newly allocated vector owned by the result.
  if (mask.Has(1))
    value.operations = std::make_shared<std::vector<Net::Share::Operation>>(
        NetShareOperationArrayBind().Read(stream));
  return value;
}

}  // namespace Binding
