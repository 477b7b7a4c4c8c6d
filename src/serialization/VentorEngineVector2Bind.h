// Bindings of the engine's Vector2: VentorEngineVector2Bind writes the mask
// (0x01 x, 0x02 y) and each field that is not 0, as floats (compact bit patterns; -0.0 counts as 0,
// a NaN is written); VentorEngineVector2ArrayBind and VentorEngineVector2GenericBind carry arrays
// and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Vector2.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineVector2Bind final
    : Net::Serialize::detail::NumberRecordBind<
          VentorEngine::Vector2, float, &VentorEngine::Vector2::x, &VentorEngine::Vector2::y> {};
struct VentorEngineVector2ArrayBind final : ArrayBind<VentorEngineVector2Bind> {};
struct VentorEngineVector2GenericBind final : GenericBind<VentorEngineVector2Bind> {};

}  // namespace Binding
