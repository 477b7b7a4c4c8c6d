// Bindings of the framework's Color32 (its hex text is not carried and reads empty): NetColor32Bind
// writes the mask (0x01 r, 0x02 g, 0x04 b, 0x08 a) and each field that is not 0, as raw bytes;
// NetColor32ArrayBind and NetColor32GenericBind carry arrays and lists of it.
// Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/math/Color32.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct NetColor32Bind final
    : Net::Serialize::detail::NumberRecordBind<Net::Color32, std::uint8_t, &Net::Color32::r,
                                               &Net::Color32::g, &Net::Color32::b,
                                               &Net::Color32::a> {};
struct NetColor32ArrayBind final : ArrayBind<NetColor32Bind> {};
struct NetColor32GenericBind final : GenericBind<NetColor32Bind> {};

}  // namespace Binding
