// Bindings of the engine's Vector3Int (no built-in provider lists it): VentorEngineVector3IntBind
// writes the mask (0x01 x, 0x02 y, 0x04 z) and each field that is not 0, as compact 32-bit
// integers; VentorEngineVector3IntArrayBind and VentorEngineVector3IntGenericBind carry arrays and
// lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Vector3Int.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineVector3IntBind final
    : Net::Serialize::detail::NumberRecordBind<
          VentorEngine::Vector3Int, std::int32_t, &VentorEngine::Vector3Int::x,
          &VentorEngine::Vector3Int::y, &VentorEngine::Vector3Int::z> {};
struct VentorEngineVector3IntArrayBind final : ArrayBind<VentorEngineVector3IntBind> {};
struct VentorEngineVector3IntGenericBind final : GenericBind<VentorEngineVector3IntBind> {};

}  // namespace Binding
