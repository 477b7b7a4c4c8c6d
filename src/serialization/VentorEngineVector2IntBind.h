// Bindings of the engine's Vector2Int (no built-in provider lists it):
// VentorEngineVector2IntBind writes the mask (0x01 x, 0x02 y) and each field that
// is not 0, as compact 32-bit integers; VentorEngineVector2IntArrayBind and
// VentorEngineVector2IntGenericBind carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Vector2Int.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineVector2IntBind final
    : Net::Serialize::detail::NumberRecordBind<VentorEngine::Vector2Int, std::int32_t,
                                               &VentorEngine::Vector2Int::x,
                                               &VentorEngine::Vector2Int::y> {};
struct VentorEngineVector2IntArrayBind final : ArrayBind<VentorEngineVector2IntBind> {};
struct VentorEngineVector2IntGenericBind final : GenericBind<VentorEngineVector2IntBind> {};

}  // namespace Binding
