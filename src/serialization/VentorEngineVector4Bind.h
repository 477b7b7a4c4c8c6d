// Bindings of the engine's Vector4: VentorEngineVector4Bind writes the mask
// (0x01 x, 0x02 y, 0x04 z, 0x08 w) and each field that is not 0, as floats (compact bit patterns;
// -0.0 counts as 0, a NaN is written); VentorEngineVector4ArrayBind and
// VentorEngineVector4GenericBind carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Vector4.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineVector4Bind final
    : Net::Serialize::detail::NumberRecordBind<
          VentorEngine::Vector4, float, &VentorEngine::Vector4::x, &VentorEngine::Vector4::y,
          &VentorEngine::Vector4::z, &VentorEngine::Vector4::w> {};
struct VentorEngineVector4ArrayBind final : ArrayBind<VentorEngineVector4Bind> {};
struct VentorEngineVector4GenericBind final : GenericBind<VentorEngineVector4Bind> {};

}  // namespace Binding
