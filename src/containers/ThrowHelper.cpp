#include "containers/ThrowHelper.h"

#include <array>
#include <string>

#include "containers/SecurityException.h"
#include "containers/UnauthorizedAccessException.h"
#include "platform/runtime/Exceptions.h"

namespace Net::System {
namespace {

constexpr std::array<std::string_view, 46> kResourceNames = {
    "Argument_ImplementIComparable",
    "Argument_InvalidType",
    "Argument_InvalidArgumentForComparison",
    "Argument_InvalidRegistryKeyPermissionCheck",
    "ArgumentOutOfRange_NeedNonNegNum",
    "Arg_ArrayPlusOffTooSmall",
    "Arg_NonZeroLowerBound",
    "Arg_RankMultiDimNotSupported",
    "Arg_RegKeyDelHive",
    "Arg_RegKeyStrLenBug",
    "Arg_RegSetStrArrNull",
    "Arg_RegSetMismatchedKind",
    "Arg_RegSubKeyAbsent",
    "Arg_RegSubKeyValueAbsent",
    "Argument_AddingDuplicate",
    "Serialization_InvalidOnDeser",
    "Serialization_MissingKeys",
    "Serialization_NullKey",
    "Argument_InvalidArrayType",
    "NotSupported_KeyCollectionSet",
    "NotSupported_ValueCollectionSet",
    "ArgumentOutOfRange_SmallCapacity",
    "ArgumentOutOfRange_Index",
    "Argument_InvalidOffLen",
    "Argument_ItemNotExist",
    "ArgumentOutOfRange_Count",
    "ArgumentOutOfRange_InvalidThreshold",
    "ArgumentOutOfRange_ListInsert",
    "NotSupported_ReadOnlyCollection",
    "InvalidOperation_CannotRemoveFromStackOrQueue",
    "InvalidOperation_EmptyQueue",
    "InvalidOperation_EnumOpCantHappen",
    "InvalidOperation_EnumFailedVersion",
    "InvalidOperation_EmptyStack",
    "ArgumentOutOfRange_BiggerThanCollection",
    "InvalidOperation_EnumNotStarted",
    "InvalidOperation_EnumEnded",
    "NotSupported_SortedListNestedWrite",
    "InvalidOperation_NoValue",
    "InvalidOperation_RegRemoveSubKey",
    "Security_RegistryPermission",
    "UnauthorizedAccess_RegistryNoWrite",
    "ObjectDisposed_RegKeyClosed",
    "NotSupported_InComparableType",
    "Argument_InvalidRegistryOptionsCheck",
    "Argument_InvalidRegistryViewCheck",
};

constexpr std::array<std::string_view, 24> kArgumentNames = {
    "obj",        "dictionary", "dictionaryCreationThreshold",
    "array",      "info",       "key",
    "collection", "list",       "match",
    "converter",  "queue",      "stack",
    "capacity",   "index",      "startIndex",
    "value",      "count",      "arrayIndex",
    "name",       "mode",       "item",
    "options",    "view",       "sourceBytesToCopy",
};

std::string Resource(ExceptionResource resource) {
  return std::string(ThrowHelper::GetResourceName(resource));
}

std::string Argument(ExceptionArgument argument) {
  return std::string(ThrowHelper::GetArgumentName(argument));
}

}  // namespace

void ThrowHelper::ThrowArgumentOutOfRangeException() {
  ThrowArgumentOutOfRangeException(ExceptionArgument::index);
}

void ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument argument) {
  throw Rt::ArgumentOutOfRangeException(Argument(argument));
}

void ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument argument, ExceptionResource) {
  ThrowArgumentOutOfRangeException(argument);
}

void ThrowHelper::ThrowArgumentNullException(ExceptionArgument argument) {
  throw Rt::ArgumentNullException(Argument(argument));
}

void ThrowHelper::ThrowArgumentException(ExceptionResource resource) {
  throw Rt::ArgumentException(Resource(resource));
}

void ThrowHelper::ThrowArgumentException(ExceptionResource resource, ExceptionArgument) {
  ThrowArgumentException(resource);
}

void ThrowHelper::ThrowWrongType() { throw Rt::ArgumentException("Arg_WrongType"); }

void ThrowHelper::ThrowKeyNotFoundException() {
  throw Rt::KeyNotFoundException("The given key was not present in the dictionary.");
}

void ThrowHelper::ThrowInvalidOperationException(ExceptionResource resource) {
  throw Rt::InvalidOperationException(Resource(resource));
}

void ThrowHelper::ThrowNotSupportedException(ExceptionResource resource) {
  throw Rt::NotSupportedException(Resource(resource));
}

void ThrowHelper::ThrowSerializationException(ExceptionResource resource) {
  throw Rt::SerializationException(Resource(resource));
}

void ThrowHelper::ThrowSecurityException(ExceptionResource resource) {
  throw SecurityException(Resource(resource));
}

void ThrowHelper::ThrowUnauthorizedAccessException(ExceptionResource resource) {
  throw UnauthorizedAccessException(Resource(resource));
}

void ThrowHelper::ThrowObjectDisposedException(std::string_view objectName,
                                               ExceptionResource resource) {
  throw Rt::ObjectDisposedException(std::string(objectName), Resource(resource));
}

std::string_view ThrowHelper::GetResourceName(ExceptionResource resource) noexcept {
  const auto i = static_cast<std::int32_t>(resource);
  if (i < 0 || i >= static_cast<std::int32_t>(kResourceNames.size())) return {};
  return kResourceNames[static_cast<std::size_t>(i)];
}

std::string_view ThrowHelper::GetArgumentName(ExceptionArgument argument) noexcept {
  const auto i = static_cast<std::int32_t>(argument);
  if (i < 0 || i >= static_cast<std::int32_t>(kArgumentNames.size())) return {};
  return kArgumentNames[static_cast<std::size_t>(i)];
}

}  // namespace Net::System
