// Bindings of the engine's Rect: VentorEngineRectBind writes the mask
// (0x01 x, 0x02 y, 0x04 width, 0x08 height) and each field that is not 0, as floats (compact bit
// patterns; -0.0 counts as 0, a NaN is written); VentorEngineRectArrayBind and
// VentorEngineRectGenericBind carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Rect.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineRectBind final
    : Net::Serialize::detail::NumberRecordBind<VentorEngine::Rect, float, &VentorEngine::Rect::x,
                                               &VentorEngine::Rect::y, &VentorEngine::Rect::width,
                                               &VentorEngine::Rect::height> {};
struct VentorEngineRectArrayBind final : ArrayBind<VentorEngineRectBind> {};
struct VentorEngineRectGenericBind final : GenericBind<VentorEngineRectBind> {};

}  // namespace Binding
