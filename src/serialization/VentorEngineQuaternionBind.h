// Bindings of the engine's Quaternion: VentorEngineQuaternionBind writes the mask
// (0x01 x, 0x02 y, 0x04 z, 0x08 w) and each field that is not 0, as floats (compact bit patterns;
// -0.0 counts as 0, a NaN is written); VentorEngineQuaternionArrayBind and
// VentorEngineQuaternionGenericBind carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Quaternion.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineQuaternionBind final
    : Net::Serialize::detail::NumberRecordBind<
          VentorEngine::Quaternion, float, &VentorEngine::Quaternion::x,
          &VentorEngine::Quaternion::y, &VentorEngine::Quaternion::z,
          &VentorEngine::Quaternion::w> {};
struct VentorEngineQuaternionArrayBind final : ArrayBind<VentorEngineQuaternionBind> {};
struct VentorEngineQuaternionGenericBind final : GenericBind<VentorEngineQuaternionBind> {};

}  // namespace Binding
