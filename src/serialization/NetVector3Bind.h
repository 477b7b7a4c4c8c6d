// Bindings of the framework's Vector3: NetVector3Bind writes the mask
// (0x01 x, 0x02 y, 0x04 z) and each field that is not 0, as floats (compact bit patterns; -0.0
// counts as 0, a NaN is written); NetVector3ArrayBind and NetVector3GenericBind carry arrays and
// lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/math/Vector3.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct NetVector3Bind final
    : Net::Serialize::detail::NumberRecordBind<Net::Vector3, float, &Net::Vector3::x,
                                               &Net::Vector3::y, &Net::Vector3::z> {};
struct NetVector3ArrayBind final : ArrayBind<NetVector3Bind> {};
struct NetVector3GenericBind final : GenericBind<NetVector3Bind> {};

}  // namespace Binding
