// Bindings of the frame batch OperationList: NetShareOperationListBind
// writes a one-byte mask (0x01 frame, a compact unsigned 32-bit integer
// written when not 0; 0x02 operations, written whenever the array is
// present, through NetShareOperationArrayBind), then the present fields. An
// absent array reads back absent (null), an empty one empty.
// NetShareOperationListArrayBind and NetShareOperationListGenericBind carry
// arrays and lists of batches. Stateless; any thread.
#pragma once

#include "core/stream/Segment.h"
#include "network/share/OperationList.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/ISerialize.h"

namespace Binding {

struct NetShareOperationListBind final : Net::Serialize::ISerialize<Net::Share::OperationList> {
  void Write(const Net::Share::OperationList& value, Net::System::Segment& stream) const override;
  Net::Share::OperationList Read(Net::System::Segment& stream) const override;
};

struct NetShareOperationListArrayBind final : ArrayBind<NetShareOperationListBind> {};
struct NetShareOperationListGenericBind final : GenericBind<NetShareOperationListBind> {};

}  // namespace Binding
