// Error identifiers of the containers. A failure's message is the
// identifier's own name (ThrowHelper::GetResourceName), never a sentence.
// Plain enumeration: usable from any thread.
#pragma once

#include <cstdint>

namespace Net::System {

// Values count up from 0 in declaration order, so an entry inserted in the middle renumbers those
// after it. Since the name itself is the message, renaming an entry changes the text that callers
// see.
enum class ExceptionResource : std::int32_t {
  Argument_ImplementIComparable,
  Argument_InvalidType,
  Argument_InvalidArgumentForComparison,
  Argument_InvalidRegistryKeyPermissionCheck,
  ArgumentOutOfRange_NeedNonNegNum,
  Arg_ArrayPlusOffTooSmall,
  Arg_NonZeroLowerBound,
  Arg_RankMultiDimNotSupported,
  Arg_RegKeyDelHive,
  Arg_RegKeyStrLenBug,
  Arg_RegSetStrArrNull,
  Arg_RegSetMismatchedKind,
  Arg_RegSubKeyAbsent,
  Arg_RegSubKeyValueAbsent,
  Argument_AddingDuplicate,
  Serialization_InvalidOnDeser,
  Serialization_MissingKeys,
  Serialization_NullKey,
  Argument_InvalidArrayType,
  NotSupported_KeyCollectionSet,
  NotSupported_ValueCollectionSet,
  ArgumentOutOfRange_SmallCapacity,
  ArgumentOutOfRange_Index,
  // Raised when a range doesn't fit: GStack::CopyTo with 3 items into an array of 5 at index 3 has
  // 5 - 3 = 2 slots left.
  Argument_InvalidOffLen,
  Argument_ItemNotExist,
  ArgumentOutOfRange_Count,
  ArgumentOutOfRange_InvalidThreshold,
  ArgumentOutOfRange_ListInsert,
  NotSupported_ReadOnlyCollection,
  InvalidOperation_CannotRemoveFromStackOrQueue,
  InvalidOperation_EmptyQueue,
  InvalidOperation_EnumOpCantHappen,
  // FastList and GStack enumerators don't raise this, as they never compare versions.
  InvalidOperation_EnumFailedVersion,
  // Comes from Pop and Peek of GStack; TryPop returns false and a default item instead.
  InvalidOperation_EmptyStack,
  ArgumentOutOfRange_BiggerThanCollection,
  InvalidOperation_EnumNotStarted,
  InvalidOperation_EnumEnded,
  NotSupported_SortedListNestedWrite,
  InvalidOperation_NoValue,
  InvalidOperation_RegRemoveSubKey,
  Security_RegistryPermission,
  UnauthorizedAccess_RegistryNoWrite,
  ObjectDisposed_RegKeyClosed,
  NotSupported_InComparableType,
  Argument_InvalidRegistryOptionsCheck,
  Argument_InvalidRegistryViewCheck,
};

}  // namespace Net::System
