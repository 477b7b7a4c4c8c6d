// Raises the containers' failures. The message of a failure is the bare
// error identifier ("InvalidOperation_EmptyStack"); null-argument and
// out-of-range failures carry only the argument's name.
// Stateless: any thread.
#pragma once

#include <string_view>

#include "containers/ExceptionArgument.h"
#include "containers/ExceptionResource.h"
#include "containers/internal/ObjectTraits.h"

namespace Net::System {

class ThrowHelper {
 public:
  ThrowHelper() = delete;

  [[noreturn]] static void ThrowArgumentOutOfRangeException();
  [[noreturn]] static void ThrowArgumentOutOfRangeException(ExceptionArgument argument);
  // The resource is not put into the failure.
  [[noreturn]] static void ThrowArgumentOutOfRangeException(ExceptionArgument argument,
                                                            ExceptionResource resource);
  [[noreturn]] static void ThrowArgumentNullException(ExceptionArgument argument);
  [[noreturn]] static void ThrowArgumentException(ExceptionResource resource);
  // The argument is not put into the failure.
  [[noreturn]] static void ThrowArgumentException(ExceptionResource resource,
                                                  ExceptionArgument argument);
  // The key (value) and the target type are not put into the failure; the
  // parameters only keep the call sites' shape.
  template <typename Key, typename TargetType>
  [[noreturn]] static void ThrowWrongKeyTypeArgumentException(const Key&, const TargetType&) {
    ThrowWrongType();
  }
  template <typename Value, typename TargetType>
  [[noreturn]] static void ThrowWrongValueTypeArgumentException(const Value&, const TargetType&) {
    ThrowWrongType();
  }
  [[noreturn]] static void ThrowKeyNotFoundException();
  [[noreturn]] static void ThrowInvalidOperationException(ExceptionResource resource);
  [[noreturn]] static void ThrowNotSupportedException(ExceptionResource resource);
  [[noreturn]] static void ThrowSerializationException(ExceptionResource resource);
  [[noreturn]] static void ThrowSecurityException(ExceptionResource resource);
  [[noreturn]] static void ThrowUnauthorizedAccessException(ExceptionResource resource);
  [[noreturn]] static void ThrowObjectDisposedException(std::string_view objectName,
                                                        ExceptionResource resource);

  // Empty text for a value outside the enumeration.
  static std::string_view GetResourceName(ExceptionResource resource) noexcept;
  static std::string_view GetArgumentName(ExceptionArgument argument) noexcept;

  // When the value is null and the element type admits no null (a value
  // type), a null-argument failure naming argName; otherwise nothing.
  template <typename T, typename Value>
  static void IfNullAndNullsAreIllegalThenThrow(const Value& value, ExceptionArgument argName);

 private:
  [[noreturn]] static void ThrowWrongType();
};

template <typename T, typename Value>
void ThrowHelper::IfNullAndNullsAreIllegalThenThrow(const Value& value, ExceptionArgument argName) {
  if (detail::IsNull(value) && !detail::AdmitsNull<T>) ThrowArgumentNullException(argName);
}

}  // namespace Net::System
