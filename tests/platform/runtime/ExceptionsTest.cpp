/*
 * Checks the message, parameter and type name that the runtime's exceptions carry, and the managed
 * names that Describe and KindNameOf give to them and to standard C++ exceptions.
 */
#include "platform/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Net::Rt;

TEST(ExceptionsTest, KindsCarryMessageParameterAndManagedName) {
  ArgumentNullException nullArg("key");
  // A single argument serves as both message and parameter name; with two, the name comes first.
  EXPECT_STREQ(nullArg.what(), "key");
  EXPECT_EQ(nullArg.ParamName(), "key");
  EXPECT_EQ(nullArg.ToString(), "System.ArgumentNullException: key");

  ArgumentOutOfRangeException range("index", "Index was out of range.");
  EXPECT_STREQ(range.what(), "Index was out of range.");
  EXPECT_EQ(range.ParamName(), "index");

  InvalidOperationException op("InvalidOperation_EmptyStack");
  EXPECT_EQ(Describe(op), "System.InvalidOperationException: InvalidOperation_EmptyStack");

  ObjectDisposedException disposed("Segment");
  EXPECT_EQ(disposed.ObjectName(), "Segment");
  // Code that catches InvalidOperationException must catch this kind as well.
  EXPECT_NE(dynamic_cast<InvalidOperationException*>(&disposed), nullptr);
}

TEST(ExceptionsTest, StandardExceptionsMapToManagedKinds) {
  EXPECT_EQ(Describe(std::runtime_error("boom")), "System.Exception: boom");
  EXPECT_EQ(KindNameOf(std::bad_alloc()), "System.OutOfMemoryException");
  EXPECT_EQ(KindNameOf(KeyNotFoundException("k")),
            "System.Collections.Generic.KeyNotFoundException");
}

}  // namespace
