// Bindings of the engine's Color: VentorEngineColorBind writes the mask
// (0x01 r, 0x02 g, 0x04 b, 0x08 a) and each field that is not 0, as floats (compact bit patterns;
// -0.0 counts as 0, a NaN is written); VentorEngineColorArrayBind and VentorEngineColorGenericBind
// carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "platform/engine/Color.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct VentorEngineColorBind final
    : Net::Serialize::detail::NumberRecordBind<VentorEngine::Color, float, &VentorEngine::Color::r,
                                               &VentorEngine::Color::g, &VentorEngine::Color::b,
                                               &VentorEngine::Color::a> {};
struct VentorEngineColorArrayBind final : ArrayBind<VentorEngineColorBind> {};
struct VentorEngineColorGenericBind final : GenericBind<VentorEngineColorBind> {};

}  // namespace Binding
