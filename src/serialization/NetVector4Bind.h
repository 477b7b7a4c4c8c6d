// Bindings of the framework's Vector4: NetVector4Bind writes the mask
// (0x01 x, 0x02 y, 0x04 z, 0x08 w) and each field that is not 0, as floats (compact bit patterns;
// -0.0 counts as 0, a NaN is written); NetVector4ArrayBind and NetVector4GenericBind carry arrays
// and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/math/Vector4.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct NetVector4Bind final
    : Net::Serialize::detail::NumberRecordBind<Net::Vector4, float, &Net::Vector4::x,
                                               &Net::Vector4::y, &Net::Vector4::z,
                                               &Net::Vector4::w> {};
struct NetVector4ArrayBind final : ArrayBind<NetVector4Bind> {};
struct NetVector4GenericBind final : GenericBind<NetVector4Bind> {};

}  // namespace Binding
