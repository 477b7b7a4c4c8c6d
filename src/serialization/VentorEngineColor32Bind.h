// Bindings of the engine's Color32: VentorEngineColor32Bind writes the mask
// (0x01 r, 0x02 g, 0x04 b, 0x08 a) and each field that is not 0, as raw bytes;
// VentorEngineColor32ArrayBind and VentorEngineColor32GenericBind carry arrays and lists of it.
// Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Color32.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineColor32Bind final
    : Net::Serialize::detail::NumberRecordBind<
          VentorEngine::Color32, std::uint8_t, &VentorEngine::Color32::r, &VentorEngine::Color32::g,
          &VentorEngine::Color32::b, &VentorEngine::Color32::a> {};
struct VentorEngineColor32ArrayBind final : ArrayBind<VentorEngineColor32Bind> {};
struct VentorEngineColor32GenericBind final : GenericBind<VentorEngineColor32Bind> {};

}  // namespace Binding
