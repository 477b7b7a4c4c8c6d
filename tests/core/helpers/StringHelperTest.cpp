#include "core/helpers/StringHelper.h"

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::Helper::StringHelper;
using Chars = Net::Rt::List<char16_t>;

TEST(StringHelperTest, CountsAndCutsAtOccurrences) {
  EXPECT_EQ(StringHelper::FindHitCount("a]b]c", u']'), 2);
  struct Case {
    const char* text;
    int hit;
    const char* expected;
  } cases[] = {
      {"a]b]c", 1, "a]b"},
      {"a]b]c", 0, "a"},
      {"a]b]c", 2, "a]b]c"},  // fewer occurrences: unchanged
      {"中]文]", 1, "中]文"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    StringHelper::RemoveHit(text, u']', c.hit);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(StringHelperTest, EscapesSqlTextAfterCutting) {
  struct Case {
    const char* input;
    int length;
    const char* expected;
  } cases[] = {
      {"it's", 10, "it\\'s"},
      {"a\\b", 10, "a\\\\b"},
      {"abcdef", 3, "abc"},
      {"ab'cd", 3, "ab\\'"},  // cut first, then escaped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::string value = c.input;
    StringHelper::CheckSqlString(value, c.length);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(StringHelperTest, CharacterListRoutines) {
  Chars chars{u'a', u'b', u'c', u'd'};
  EXPECT_EQ(StringHelper::IndexOf(chars, "cd"), 2);
  EXPECT_EQ(StringHelper::IndexOf(chars, "dx"), -1);
  EXPECT_EQ(StringHelper::ToString(StringHelper::Substring(chars, 1, 2)), "bc");
  StringHelper::Remove(chars, 1, 2);
  EXPECT_EQ(StringHelper::ToString(chars), "ad");
  EXPECT_THROW(StringHelper::Remove(chars, 1, 5), Net::Rt::ArgumentException);
  EXPECT_THROW(StringHelper::Substring(chars, -1, 1), Net::Rt::ArgumentOutOfRangeException);
}

}  // namespace
