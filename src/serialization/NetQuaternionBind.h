// Bindings of the framework's Quaternion: NetQuaternionBind writes the mask
// (0x01 x, 0x02 y, 0x04 z, 0x08 w) and each field that is not 0, as floats (compact bit patterns;
// -0.0 counts as 0, a NaN is written); NetQuaternionArrayBind and NetQuaternionGenericBind carry
// arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/math/Quaternion.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct NetQuaternionBind final
    : Net::Serialize::detail::NumberRecordBind<Net::Quaternion, float, &Net::Quaternion::x,
                                               &Net::Quaternion::y, &Net::Quaternion::z,
                                               &Net::Quaternion::w> {};
struct NetQuaternionArrayBind final : ArrayBind<NetQuaternionBind> {};
struct NetQuaternionGenericBind final : GenericBind<NetQuaternionBind> {};

}  // namespace Binding
