// Bindings of the engine's Vector3: VentorEngineVector3Bind writes the mask
// (0x01 x, 0x02 y, 0x04 z) and each field that is not 0, as floats (compact bit patterns; -0.0
// counts as 0, a NaN is written); VentorEngineVector3ArrayBind and VentorEngineVector3GenericBind
// carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Vector3.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineVector3Bind final
    : Net::Serialize::detail::NumberRecordBind<VentorEngine::Vector3, float,
                                               &VentorEngine::Vector3::x, &VentorEngine::Vector3::y,
                                               &VentorEngine::Vector3::z> {};
struct VentorEngineVector3ArrayBind final : ArrayBind<VentorEngineVector3Bind> {};
struct VentorEngineVector3GenericBind final : GenericBind<VentorEngineVector3Bind> {};

}  // namespace Binding
