// Bindings of the scene operation record Operation: NetShareOperationBind
// writes a two-byte mask of its sixteen fields in declaration order, then
// each present field; NetShareOperationArrayBind and
// NetShareOperationGenericBind carry arrays and lists of operations.
//
//   byte 0: 0x01 cmd, 0x02 cmd1, 0x04 cmd2 (raw bytes), 0x08 name (string
//           record), 0x10 position (NetVector3Bind), 0x20 rotation
//           (NetQuaternionBind), 0x40 direction (NetVector3Bind), 0x80
//           identity (compact)
//   byte 1: 0x01 uid, 0x02 index, 0x04 index1, 0x08 index2, 0x10 index3
//           (compact), 0x20 buffer (compact length and the bytes), 0x40
//           name1, 0x80 name2 (string records)
//
// A field is present when it is not its default: numbers not 0, texts not
// empty (the runtime's text has no null: an empty name is absent), the
// buffer not null (an empty buffer is written), the rotation with any
// component not 0, and position and direction whenever they are not exactly
// the zero vector. Stateless; any thread.
#pragma once

#include "core/stream/Segment.h"
#include "network/share/Operation.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/ISerialize.h"

namespace Binding {

struct NetShareOperationBind final : Net::Serialize::ISerialize<Net::Share::Operation> {
  void Write(const Net::Share::Operation& value, Net::System::Segment& stream) const override;
  Net::Share::Operation Read(Net::System::Segment& stream) const override;
};

struct NetShareOperationArrayBind final : ArrayBind<NetShareOperationBind> {};
struct NetShareOperationGenericBind final : GenericBind<NetShareOperationBind> {};

}  // namespace Binding
