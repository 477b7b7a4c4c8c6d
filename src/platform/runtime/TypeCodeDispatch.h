// Dispatch from a base type code to its C++ type, shared by the byte stream
// and the serialisers' generic paths.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Type.h"

namespace Net::Rt {

// Calls f.template operator()<E>() with E the C++ type of a base type code
// (bool for Boolean ... std::string for String), or with E = void for any
// other code (Object, Empty, DBNull, 17).
template <typename F>
decltype(auto) WithTypeCode(TypeCode code, F&& f) {
  using C = TypeCode;
  switch (code) {
    case C::Boolean:
      return f.template operator()<bool>();
    case C::Char:
      return f.template operator()<char16_t>();
    case C::SByte:
      return f.template operator()<std::int8_t>();
    case C::Byte:
      return f.template operator()<std::uint8_t>();
    case C::Int16:
      return f.template operator()<std::int16_t>();
    case C::UInt16:
      return f.template operator()<std::uint16_t>();
    case C::Int32:
      return f.template operator()<std::int32_t>();
    case C::UInt32:
      return f.template operator()<std::uint32_t>();
    case C::Int64:
      return f.template operator()<std::int64_t>();
    case C::UInt64:
      return f.template operator()<std::uint64_t>();
    case C::Single:
      return f.template operator()<float>();
    case C::Double:
      return f.template operator()<double>();
    case C::Decimal:
      return f.template operator()<Decimal>();
    case C::DateTime:
      return f.template operator()<DateTime>();
    case C::String:
      return f.template operator()<std::string>();
    default:
      return f.template operator()<void>();
  }
}

}  // namespace Net::Rt
