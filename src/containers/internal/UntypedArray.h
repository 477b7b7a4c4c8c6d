// Copies into an "untyped array": a boxed std::vector of any element type,
// as the containers' type-erased CopyTo receives it. The box is written in
// place, so every copy of the Object sees the items. C++ arrays have one
// dimension and a zero lower bound, so those two managed checks cannot fail
// here. Stateless: any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/ThrowHelper.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::System::detail {

// The boxed array, or the null-argument failure "array".
template <typename E>
std::vector<E>* UntypedTarget(const Rt::Object& array) {
  if (array.IsNull()) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::array);
  if (!array.Is<std::vector<E>>()) return nullptr;
  return &array.Ref<std::vector<E>>();
}

inline void CheckUntypedNotNull(const Rt::Object& array) {
  if (array.IsNull()) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::array);
}

// Length of the boxed array, or -1 when the box holds no array.
inline std::int64_t UntypedLength(const Rt::Object& array) {
  const Rt::Type* type = array.Type();
  if (type == nullptr || !type->IsArray() || type->Collection() == nullptr) return -1;
  return type->Collection()->Count(array.Address());
}

[[noreturn]] inline void ThrowInvalidArrayType() {
  ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidArrayType);
}

}  // namespace Net::System::detail
