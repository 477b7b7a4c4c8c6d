/*
 * Checks the number texts, cached result, growth and replacing of the fast builder, and the
 * StringHelper number functions beside it. The builder collects characters and turns them into a
 * string only when ToString is called, so several tests read the text, change the builder and read
 * again to catch a stale result. Expected capacities are exact and follow from the growth rule, so
 * they must change with it.
 */
#include "launcher/StringFastBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "launcher/StringHelper.h"

namespace {

// Digits past the seventh are rounded, and trailing zeros and a bare point are dropped: pi gives
// "3.141593" and 2.0 gives "2". Small values are written out with leading zeros, and negative zero
// loses its sign.
TEST(StringFastBuilderTest, FloatTextHasSevenSignificantDigitsAndNoExponent) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {1.5f, "1.5"},
      {2.0f, "2"},
      {0.1f, "0.1"},
      {0.001f, "0.001"},
      {0.5f, "0.5"},
      {100.0f, "100"},
      {1234567.8f, "1234568"},  // seven digits, rounded, no point
      {std::numbers::pi_v<float>, "3.141593"},
      {1e-7f, "0.0000001"},
      {-2.25f, "-2.25"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {123456.7f, "123456.7"},
      {1e20f, "100000002004087734272"},  // the float's exact whole value
      {std::numeric_limits<float>::denorm_min(),
       "0.000000000000000000000000000000000000000000001401298"},
      // Not numbers: the formatter's words instead of an endless scaling loop.
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StringFastBuilder b;
    EXPECT_EQ(b.Append(c.value).ToString(), c.text);
    // The helper must give the same text as the builder, so one table covers both.
    EXPECT_EQ(StringHelper::FloatToStr(c.value), c.text);
  }
}

TEST(StringFastBuilderTest, IntegerTexts) {
  struct Case {
    std::int64_t value;
    bool unsignedForm;
    const char* text;
  };
  const Case cases[] = {
      {0, false, "0"},
      {-7, false, "-7"},
      {2147483647, false, "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), false, "-2147483648"},
      {0, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StringFastBuilder b;
    // The casts choose the overload under test. The smallest 32-bit value is in the table because
    // its negation does not fit the type, so writing a minus and then the negated number would
    // fail.
    if (c.unsignedForm)
      b.Append(static_cast<std::uint64_t>(c.value));
    else
      b.Append(static_cast<std::int32_t>(c.value));
    EXPECT_EQ(b.ToString(), c.text);
  }
  StringFastBuilder b;
  // This value does not fit the signed field of the table and is therefore checked on its own.
  EXPECT_EQ(b.Append(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
  EXPECT_EQ(StringHelper::IntToStr(-42), "-42");
  EXPECT_EQ(StringHelper::UlongToStr(10000000000ull), "10000000000");
}

TEST(StringFastBuilderTest, ToStringIsCachedUntilTheTextChanges) {
  StringFastBuilder b(4);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.ToString(), "");
  b.Append("ab").Append(3);
  const std::string& first = b.ToString();
  EXPECT_EQ(first, "ab3");
  // Two reads without a change between them must return the same string object with the same
  // storage, which shows that the text was not built again.
  EXPECT_EQ(&b.ToString(), &first);
  EXPECT_EQ(b.ToString().data(), first.data());
  b.Append(u"中");
  EXPECT_EQ(b.ToString(), "ab3中");
  // Chars counts UTF-16 units, so "中" adds one, although it takes three bytes in the string
  // returned by ToString.
  EXPECT_EQ(b.Chars().size(), 4u);
  b.Clear();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.ToString(), "");
}

TEST(StringFastBuilderTest, SetOfAStringKeepsThatStringAsTheText) {
  StringFastBuilder b;
  // 200 characters are too many for a string's inline storage, so the move hands over the heap
  // block and its address can be compared. A short text would be copied inside the object.
  std::string text(200, 'x');
  const char* storage = text.data();
  b.Set(std::move(text));
  EXPECT_EQ(b.ToString().data(), storage);  // no copy was made
  EXPECT_FALSE(b.IsEmpty());
  b.Set(std::string());
  EXPECT_TRUE(b.IsEmpty());  // empty text written, though generated
}

TEST(StringFastBuilderTest, SetOfValuesWritesTheirTextForms) {
  StringFastBuilder b;
  // Values are joined without any separator, and the earlier text is replaced by each Set.
  EXPECT_EQ(b.Set(1, "-", 2.5).ToString(), "1-2.5");
  EXPECT_EQ(b.Set(true, 'c', std::int64_t{-9}, 7u).ToString(), "Truec-97");
  EXPECT_EQ(b.Set({Net::Rt::FormatArg(1), Net::Rt::FormatArg("z")}).ToString(), "1z");
  EXPECT_EQ(b.Set(42).ToString(), "42");
  EXPECT_EQ(b.Set("plain").ToString(), "plain");
}

TEST(StringFastBuilderTest, CapacityGrowsToTheLargerOfNeedAndDouble) {
  StringFastBuilder b(4);
  b.Append("abc");
  EXPECT_EQ(b.Capacity(), 4);
  b.Append("de");  // 3 + 2 > 4: max(4 + 2, 8)
  EXPECT_EQ(b.Capacity(), 8);
  b.Append(std::string(20, 'z'));  // max(8 + 20, 16)
  EXPECT_EQ(b.Capacity(), 28);
  EXPECT_EQ(b.ToString(), "abcde" + std::string(20, 'z'));
  // Doubling zero gives zero, so only the other term of the growth rule, capacity plus need, makes
  // room here.
  StringFastBuilder zero(0);
  EXPECT_EQ(zero.Append("q").ToString(), "q");
  EXPECT_THROW(StringFastBuilder(-1), Net::Rt::ArgumentOutOfRangeException);
}

TEST(StringFastBuilderTest, ReplaceWorksWithinTheWrittenText) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  };
  const Case cases[] = {
      {"abab", "ab", "c", "cc"},
      {"a", "ab", "c", "a"},  // an occurrence never reaches past the written text
      {"aaa", "a", "bb", "bbbbbb"},
      {"xyz", "", "q", "xyz"},  // an empty old text replaces nothing
      {"x.y.z", ".", "", "xyz"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A capacity of 2 forces longer results such as "bbbbbb" to grow the storage in the middle of
    // the work.
    StringFastBuilder b(2);
    b.Append(c.text);
    // Reading the text first fills the cache, so a Replace that forgot to drop it would return the
    // old text.
    b.ToString();
    EXPECT_EQ(b.Replace(c.from, c.to).ToString(), c.result);
  }
}

TEST(StringFastBuilderTest, IsModifiedStoresTheLastValue) {
  StringFastBuilder b;
  // The stored integer starts at the smallest 32-bit value, so passing that value first counts as
  // no change.
  EXPECT_FALSE(b.IsModified(std::numeric_limits<std::int32_t>::min()));
  EXPECT_TRUE(b.IsModified(5));
  EXPECT_FALSE(b.IsModified(5));
  EXPECT_TRUE(b.IsModified(6));
  // Objects are remembered apart from integers: after the 6 above, an empty object still equals
  // the stored one, which starts empty.
  EXPECT_FALSE(b.IsModified(Net::Rt::Object()));
  EXPECT_TRUE(b.IsModified(Net::Rt::Object(std::string("a"))));
  EXPECT_FALSE(b.IsModified(Net::Rt::Object(std::string("a"))));  // equal by value
  EXPECT_TRUE(b.IsModified(Net::Rt::Object(1.5)));
}

}  // namespace
