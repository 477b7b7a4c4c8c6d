// Bindings of the engine's RectOffset (no built-in provider lists it), a
// reference object: VentorEngineRectOffsetBind writes the mask (0x01 left,
// 0x02 right, 0x04 top, 0x08 bottom) and each field that is not 0, as
// compact 32-bit integers; Read makes a new offset and sets the fields
// present; writing a null offset fails with NullReferenceException.
// VentorEngineRectOffsetArrayBind and VentorEngineRectOffsetGenericBind
// carry arrays and lists of offsets. Stateless; any thread.
#pragma once

#include <memory>

#include "core/stream/Segment.h"
#include "platform/engine/RectOffset.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/ISerialize.h"

namespace Binding {

struct VentorEngineRectOffsetBind final
    : Net::Serialize::ISerialize<std::shared_ptr<VentorEngine::RectOffset>> {
  void Write(const std::shared_ptr<VentorEngine::RectOffset>& value,
             Net::System::Segment& stream) const override;
  std::shared_ptr<VentorEngine::RectOffset> Read(Net::System::Segment& stream) const override;
};

struct VentorEngineRectOffsetArrayBind final : ArrayBind<VentorEngineRectOffsetBind> {};
struct VentorEngineRectOffsetGenericBind final : GenericBind<VentorEngineRectOffsetBind> {};

}  // namespace Binding
