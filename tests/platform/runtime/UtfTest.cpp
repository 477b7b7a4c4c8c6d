/*
 * Checks conversion between UTF-8 and UTF-16, both for valid text and for malformed input, which
 * is replaced rather than rejected.
 */
#include "platform/runtime/Utf.h"

#include <gtest/gtest.h>

namespace {

using namespace Net::Rt;

TEST(UtfTest, RoundTripsEveryPlane) {
  const std::string text = "aé中😀";
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"aé中😀");
  EXPECT_EQ(wide.size(), 5u);  // the emoji is a surrogate pair
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(UtfTest, InvalidSequencesBecomeReplacementCharacters) {
  struct Case {
    std::string input, expected;
    const char* why;
  } cases[] = {
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "byte that never starts a sequence"},
      {"\xC3", "\xEF\xBF\xBD", "truncated two-byte sequence"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "overlong encoding"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "encoded surrogate"},
      {"\xE4\xB8", "\xEF\xBF\xBD", "truncated three-byte sequence"},
  };
  // A truncated but valid start becomes one replacement character, while overlong forms and
  // encoded surrogates give one per byte: C0 AF yields two. Both routes must agree.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(SanitizeUtf8(c.input), c.expected);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.input)), c.expected);
  }
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
