// Bindings of the framework's Vector2: NetVector2Bind writes the mask
// (0x01 x, 0x02 y) and each field that is not 0, as floats (compact bit patterns; -0.0 counts as 0,
// a NaN is written); NetVector2ArrayBind and NetVector2GenericBind carry arrays and lists of it.
// Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/math/Vector2.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct NetVector2Bind final
    : Net::Serialize::detail::NumberRecordBind<Net::Vector2, float, &Net::Vector2::x,
                                               &Net::Vector2::y> {};
struct NetVector2ArrayBind final : ArrayBind<NetVector2Bind> {};
struct NetVector2GenericBind final : GenericBind<NetVector2Bind> {};

}  // namespace Binding
