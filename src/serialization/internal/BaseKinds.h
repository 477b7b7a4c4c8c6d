// Dispatch from a base type code to its C++ type, for the serialisers'
// generic paths (building typed arrays and lists from boxed elements).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Type.h"

namespace Net::Serialize::detail {

// One-parameter names for the sequence kinds of the built-in type tables.
template <typename T>
using ArrayOf = std::vector<T>;
// A list of arrays of T: the third block of the built-in type tables.
template <typename T>
using ListOfArrays = Rt::List<std::vector<T>>;

// Calls f.template operator()<T>() with the C++ type of the code; with void
// for a code that is not a base kind.
template <typename F>
decltype(auto) WithBaseType(Rt::TypeCode code, F&& f) {
  using C = Rt::TypeCode;
  switch (code) {
    case C::Boolean: return f.template operator()<bool>();
    case C::Char: return f.template operator()<char16_t>();
    case C::SByte: return f.template operator()<std::int8_t>();
    case C::Byte: return f.template operator()<std::uint8_t>();
    case C::Int16: return f.template operator()<std::int16_t>();
    case C::UInt16: return f.template operator()<std::uint16_t>();
    case C::Int32: return f.template operator()<std::int32_t>();
    case C::UInt32: return f.template operator()<std::uint32_t>();
    case C::Int64: return f.template operator()<std::int64_t>();
    case C::UInt64: return f.template operator()<std::uint64_t>();
    case C::Single: return f.template operator()<float>();
    case C::Double: return f.template operator()<double>();
    case C::Decimal: return f.template operator()<Rt::Decimal>();
    case C::DateTime: return f.template operator()<Rt::DateTime>();
    case C::String: return f.template operator()<std::string>();
    default: return f.template operator()<void>();
  }
}

}  // namespace Net::Serialize::detail
