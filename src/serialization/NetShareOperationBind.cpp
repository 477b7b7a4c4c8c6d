/*
 * Turns one operation record into a masked field sequence and back. Write visits the fields in a
 * fixed order, setting a mask bit and appending the value for each one that differs from its
 * default. Read takes the mask first and consumes just the fields it marks, in that same order.
 * The fields carry no tags of their own, so both methods must change together.
 */
#include "serialization/NetShareOperationBind.h"

#include <cstdint>

#include "serialization/FieldMask.h"
#include "serialization/NetQuaternionBind.h"
#include "serialization/NetVector3Bind.h"

namespace Binding {
namespace {

using Net::Share::Operation;
using Net::System::Segment;

// Exact, not the framework vector's loose equality: a position a few
// centimetres from the origin must still travel.
bool IsZero(const Net::Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
// The identity rotation (0, 0, 0, 1) is not zero here, since w is 1, so it is written. A NaN
// component compares unequal to 0 and also counts as present.
bool IsZero(const Net::Quaternion& q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0; }

}  // namespace

void NetShareOperationBind::Write(const Operation& value, Segment& stream) const {
  using Mask = Net::Serialize::FieldMask<16>;
  Mask mask;
  // The mask precedes the fields but is known only after the last test, so its start is kept for
  // End.
  const std::int32_t start = Mask::Begin(stream);
  if (value.cmd != 0) {
    mask.Set(0);
    stream.WriteByte(value.cmd);
  }
  if (value.cmd1 != 0) {
    mask.Set(1);
    stream.WriteByte(value.cmd1);
  }
  if (value.cmd2 != 0) {
    mask.Set(2);
    stream.WriteByte(value.cmd2);
  }
  if (!value.name.empty()) {
    mask.Set(3);
    stream.Write(std::string_view(value.name));
  }
  if (!IsZero(value.position)) {
    mask.Set(4);
    NetVector3Bind().Write(value.position, stream);
  }
  if (!IsZero(value.rotation)) {
    mask.Set(5);
    NetQuaternionBind().Write(value.rotation, stream);
  }
  if (!IsZero(value.direction)) {
    mask.Set(6);
    NetVector3Bind().Write(value.direction, stream);
  }
  const std::int32_t numbers[] = {value.identity, value.uid,    value.index,
                                  value.index1,   value.index2, value.index3};
  // Bits 7 to 12 follow the array order: index1 is numbers[3], so it gets bit 10, which is 0x04 in
  // the second mask byte.
  for (int i = 0; i < 6; ++i) {
    if (numbers[i] != 0) {
      mask.Set(7 + i);
      stream.Write(numbers[i]);
    }
  }
  if (value.buffer) {
    mask.Set(13);
    stream.Write(*value.buffer, true);
  }
  if (!value.name1.empty()) {
    mask.Set(14);
    stream.Write(std::string_view(value.name1));
  }
  if (!value.name2.empty()) {
    mask.Set(15);
    stream.Write(std::string_view(value.name2));
  }
  mask.End(stream, start);
}

Operation NetShareOperationBind::Read(Segment& stream) const {
  const auto mask = Net::Serialize::FieldMask<16>::Read(stream);
  // Fields whose bit is clear keep what default construction gave them.
  Operation value;
  if (mask.Has(0)) value.cmd = stream.ReadByte();
  if (mask.Has(1)) value.cmd1 = stream.ReadByte();
  if (mask.Has(2)) value.cmd2 = stream.ReadByte();
  if (mask.Has(3)) value.name = stream.ReadString();
  if (mask.Has(4)) value.position = NetVector3Bind().Read(stream);
  if (mask.Has(5)) value.rotation = NetQuaternionBind().Read(stream);
  if (mask.Has(6)) value.direction = NetVector3Bind().Read(stream);
  // Must list the fields in the same order as the array in Write, or values land in the wrong
  // members.
  std::int32_t* numbers[] = {&value.identity, &value.uid,    &value.index,
                             &value.index1,   &value.index2, &value.index3};
  for (int i = 0; i < 6; ++i)
    if (mask.Has(7 + i)) *numbers[i] = stream.ReadInt32();
  if (mask.Has(13)) value.buffer = Net::System::MakeSharedBytes(stream.ReadByteArray());
  if (mask.Has(14)) value.name1 = stream.ReadString();
  if (mask.Has(15)) value.name2 = stream.ReadString();
  return value;
}

}  // namespace Binding
