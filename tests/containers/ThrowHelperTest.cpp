/*
 * Checks that each ThrowHelper function throws the right kind of exception and fills its text from
 * enumeration names. The messages are bare identifiers such as Arg_WrongType, not sentences, so
 * the tests compare them literally. Catch runs a throwing call and returns the exception for
 * inspection. The remaining tests cover enumeration values beyond the named range and the null
 * check that depends on an element type.
 */
#include "containers/ThrowHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "containers/SecurityException.h"
#include "containers/UnauthorizedAccessException.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::ExceptionArgument;
using Net::System::ExceptionResource;
using Net::System::ThrowHelper;

// Returns the exception by value, so it can be examined after the handler has ended. An exception
// of an unrelated kind passes through and fails the test in the framework. If nothing is thrown, a
// failure is recorded and an empty Kind is returned, so Kind must be copyable and constructible
// from a string.
template <typename Kind, typename F>
Kind Catch(F&& f) {
  try {
    f();
  } catch (const Kind& e) {
    return e;
  }
  ADD_FAILURE() << "no failure of the expected kind";
  return Kind("");
}

TEST(ThrowHelperTest, MessagesAreBareIdentifiersAndArgumentNames) {
  auto range = Catch<Net::Rt::ArgumentOutOfRangeException>([] {
    ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::count,
                                                  ExceptionResource::ArgumentOutOfRange_Count);
  });
  EXPECT_EQ(range.ParamName(), "count");
  // For range failures the text is the argument name; the resource passed in does not show up in
  // what().
  EXPECT_STREQ(range.what(), "count");

  auto plain = Catch<Net::Rt::ArgumentOutOfRangeException>(
      [] { ThrowHelper::ThrowArgumentOutOfRangeException(); });
  // With no arguments given, the parameter name falls back to index.
  EXPECT_EQ(plain.ParamName(), "index");

  auto null = Catch<Net::Rt::ArgumentNullException>(
      [] { ThrowHelper::ThrowArgumentNullException(ExceptionArgument::sourceBytesToCopy); });
  EXPECT_EQ(null.ParamName(), "sourceBytesToCopy");

  auto argument = Catch<Net::Rt::ArgumentException>([] {
    ThrowHelper::ThrowArgumentException(ExceptionResource::Arg_ArrayPlusOffTooSmall,
                                        ExceptionArgument::array);
  });
  EXPECT_STREQ(argument.what(), "Arg_ArrayPlusOffTooSmall");
  // The resource becomes the message here, while the argument name passed in is dropped.
  EXPECT_EQ(argument.ParamName(), "");

  auto invalid = Catch<Net::Rt::InvalidOperationException>([] {
    ThrowHelper::ThrowInvalidOperationException(ExceptionResource::InvalidOperation_EmptyStack);
  });
  EXPECT_STREQ(invalid.what(), "InvalidOperation_EmptyStack");
  // ToString puts the full type name in front of the message.
  EXPECT_EQ(invalid.ToString(), "System.InvalidOperationException: InvalidOperation_EmptyStack");
}

TEST(ThrowHelperTest, WrongTypeFailuresAreArgumentFailures) {
  // The offending key and the type name are accepted, but the message carries neither of them. The
  // same holds for values below.
  auto key = Catch<Net::Rt::ArgumentException>(
      [] { ThrowHelper::ThrowWrongKeyTypeArgumentException(5, std::string("System.String")); });
  EXPECT_STREQ(key.what(), "Arg_WrongType");
  auto value = Catch<Net::Rt::ArgumentException>(
      [] { ThrowHelper::ThrowWrongValueTypeArgumentException(5, 0); });
  EXPECT_STREQ(value.what(), "Arg_WrongType");
}

TEST(ThrowHelperTest, EachKindCarriesTheIdentifier) {
  EXPECT_STREQ(
      Catch<Net::Rt::NotSupportedException>([] {
        ThrowHelper::ThrowNotSupportedException(ExceptionResource::NotSupported_KeyCollectionSet);
      }).what(),
      "NotSupported_KeyCollectionSet");
  EXPECT_STREQ(
      Catch<Net::Rt::SerializationException>([] {
        ThrowHelper::ThrowSerializationException(ExceptionResource::Serialization_MissingKeys);
      }).what(),
      "Serialization_MissingKeys");
  EXPECT_STREQ(
      Catch<Net::System::SecurityException>([] {
        ThrowHelper::ThrowSecurityException(ExceptionResource::Security_RegistryPermission);
      }).what(),
      "Security_RegistryPermission");
  EXPECT_STREQ(Catch<Net::System::UnauthorizedAccessException>([] {
                 ThrowHelper::ThrowUnauthorizedAccessException(
                     ExceptionResource::UnauthorizedAccess_RegistryNoWrite);
               }).what(),
               "UnauthorizedAccess_RegistryNoWrite");
  auto disposed = Catch<Net::Rt::ObjectDisposedException>([] {
    ThrowHelper::ThrowObjectDisposedException("key",
                                              ExceptionResource::ObjectDisposed_RegKeyClosed);
  });
  // The object name is kept apart from the message and does not appear in what().
  EXPECT_EQ(disposed.ObjectName(), "key");
  EXPECT_STREQ(disposed.what(), "ObjectDisposed_RegKeyClosed");
  EXPECT_THROW(ThrowHelper::ThrowKeyNotFoundException(), Net::Rt::KeyNotFoundException);
}

TEST(ThrowHelperTest, NamesOutsideTheEnumerationsAreEmpty) {
  EXPECT_EQ(ThrowHelper::GetResourceName(ExceptionResource::Argument_ImplementIComparable),
            "Argument_ImplementIComparable");
  // 45 is the last value with a name. Both 46 and -1 give an empty string, so the lookup guards
  // its lower and its upper end.
  EXPECT_EQ(ThrowHelper::GetResourceName(static_cast<ExceptionResource>(45)),
            "Argument_InvalidRegistryViewCheck");
  EXPECT_EQ(ThrowHelper::GetResourceName(static_cast<ExceptionResource>(46)), "");
  EXPECT_EQ(ThrowHelper::GetResourceName(static_cast<ExceptionResource>(-1)), "");
  // For arguments the last named value is 23.
  EXPECT_EQ(ThrowHelper::GetArgumentName(static_cast<ExceptionArgument>(23)), "sourceBytesToCopy");
  EXPECT_EQ(ThrowHelper::GetArgumentName(static_cast<ExceptionArgument>(24)), "");
  // An unknown resource still throws the requested kind, only with an empty message.
  auto empty = Catch<Net::Rt::InvalidOperationException>(
      [] { ThrowHelper::ThrowInvalidOperationException(static_cast<ExceptionResource>(99)); });
  EXPECT_STREQ(empty.what(), "");
}

TEST(ThrowHelperTest, NullIsIllegalOnlyForValueElementTypes) {
  const std::shared_ptr<int> null;
  // The template argument decides whether null is allowed, not the type of the pointer passed. The
  // same null fails for int64_t and is accepted for shared_ptr.
  EXPECT_THROW(
      ThrowHelper::IfNullAndNullsAreIllegalThenThrow<std::int64_t>(null, ExceptionArgument::value),
      Net::Rt::ArgumentNullException);
  EXPECT_NO_THROW(ThrowHelper::IfNullAndNullsAreIllegalThenThrow<std::shared_ptr<int>>(
      null, ExceptionArgument::value));
  // Only null is tested: a non-null pointer to an int is accepted for int64_t, as the pointed-to
  // type plays no part.
  EXPECT_NO_THROW(ThrowHelper::IfNullAndNullsAreIllegalThenThrow<std::int64_t>(
      std::make_shared<int>(1), ExceptionArgument::value));
}

}  // namespace
