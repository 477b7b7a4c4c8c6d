// Bindings of the engine's RectInt (no built-in provider lists it):
// VentorEngineRectIntBind writes the mask (0x01 x, 0x02 y, 0x04 width, 0x08 height) and each field
// that is not 0, as compact 32-bit integers; VentorEngineRectIntArrayBind and
// VentorEngineRectIntGenericBind carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/RectInt.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineRectIntBind final
    : Net::Serialize::detail::NumberRecordBind<
          VentorEngine::RectInt, std::int32_t, &VentorEngine::RectInt::x, &VentorEngine::RectInt::y,
          &VentorEngine::RectInt::width, &VentorEngine::RectInt::height> {};
struct VentorEngineRectIntArrayBind final : ArrayBind<VentorEngineRectIntBind> {};
struct VentorEngineRectIntGenericBind final : GenericBind<VentorEngineRectIntBind> {};

}  // namespace Binding
