// Dispatch from a base type code to its C++ type, for the serialisers'
// generic paths (building typed arrays and lists from boxed elements).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeCodeDispatch.h"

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
  return Rt::WithTypeCode(code, std::forward<F>(f));
}

}  // namespace Net::Serialize::detail
