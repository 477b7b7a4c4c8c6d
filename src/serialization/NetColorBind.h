// Bindings of the framework's Color (its hex text is not carried and reads empty): NetColorBind
// writes the mask (0x01 r, 0x02 g, 0x04 b, 0x08 a) and each field that is not 0, as floats (compact
// bit patterns; -0.0 counts as 0, a NaN is written); NetColorArrayBind and NetColorGenericBind
// carry arrays and lists of it. Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/math/Color.h"
#include "serialization/ArrayBind.h"
#include "serialization/GenericBind.h"
#include "serialization/internal/NumberRecord.h"

namespace Binding {

struct NetColorBind final
    : Net::Serialize::detail::NumberRecordBind<Net::Color, float, &Net::Color::r, &Net::Color::g,
                                               &Net::Color::b, &Net::Color::a> {};
struct NetColorArrayBind final : ArrayBind<NetColorBind> {};
struct NetColorGenericBind final : GenericBind<NetColorBind> {};

}  // namespace Binding
