/*
 * Drives the builder helpers for formatting, inserting, searching, cutting and replacing against
 * known texts, and the builder pool against its own counter. Tables of cases run in a loop under
 * SCOPED_TRACE, so a failure tells which row broke. Two pieces of state outlive a single test: the
 * character buffer that inserts go through, and the pool with its count of builders taken out.
 * Tests that depend on either first read its present value and compare with that, so they do not
 * rely on the order in which tests run.
 */
#include "launcher/StringBuilderExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/StringHelper.h"
#include "platform/runtime/Exceptions.h"

namespace {

using X = StringBuilderExtension;

std::string Text(const StringBuilder* sb) { return sb->ToString(); }

// Arguments are put in one after another, each over the whole text so far, which lets an inserted
// text bring in a placeholder for a later argument. With "{0}{1}" and the arguments "{1}" and "x",
// the first pass gives "{1}{1}" and the second "xx". A null argument or an empty boxed object
// skips its pass, so its placeholder stays.
TEST(StringBuilderExtensionTest, AppendFormatNoGCReplacesPlaceholdersInOrder) {
  struct Case {
    const char* what;
    const char* format;
    std::vector<X::FormatParam> args;
    const char* expected;
  };
  const Case cases[] = {
      {"none keeps its placeholder", "{0}-{1}", {nullptr, 7}, "{0}-7"},
      {"double truncates", "{0}", {2.9}, "2"},
      {"negative double truncates toward zero", "{0}", {-2.9}, "-2"},
      {"huge double saturates", "{0}", {1e300}, "2147483647"},
      {"float keeps its digits", "{0}", {2.5f}, "2.5"},
      {"replaced text is replaced again", "{0}{1}", {"{1}", "x"}, "xx"},
      {"every occurrence", "{0}/{0}/{1}", {"a", 1}, "a/a/1"},
      {"ulong", "{0}", {std::uint64_t{18446744073709551615ull}}, "18446744073709551615"},
      {"other values as text", "{0} {1} {2}", {true, std::int64_t{-5}, 'c'}, "True -5 c"},
      {"format specs are not placeholders", "{0:f0}%", {3}, "{0:f0}%"},
      {"no arguments", "{0}", {}, "{0}"},
      {"boxed values",
       "{0} {1} {2}",
       {Net::Rt::Object(2.9), Net::Rt::Object(), Net::Rt::Object(std::string("s"))},
       "2 {1} s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The builder starts with other text, and the expected values hold none of it: the call must
    // clear the builder before it writes.
    StringBuilder sb("old text");
    X::AppendFormatNoGC(&sb, c.format, std::span<const X::FormatParam>(c.args));
    EXPECT_EQ(sb.ToString(), c.expected);
  }
  StringBuilder sb;
  X::AppendFormatNoGC(&sb, "{0}{1}", "http://h:81/1.0.0/Android/", "VersionFile.bytes");
  EXPECT_EQ(sb.ToString(), "http://h:81/1.0.0/Android/VersionFile.bytes");
}

TEST(StringBuilderExtensionTest, AppendFormatNoGCHandlesTwentyArgumentsAndIgnoresMore) {
  std::vector<X::FormatParam> args;
  std::string format, expected;
  // Index 20 is the twenty-first argument. Its placeholder is expected to come out unchanged,
  // while 0 to 19 turn into their numbers.
  for (int i = 0; i < 21; ++i) {
    args.emplace_back(i);
    format += "{" + std::to_string(i) + "}.";
    expected += (i < 20 ? std::to_string(i) : "{20}") + ".";
  }
  StringBuilder sb;
  X::AppendFormatNoGC(&sb, format, std::span<const X::FormatParam>(args));
  EXPECT_EQ(sb.ToString(), expected);
}

// The same builder serves each call without being cleared here, so the results also show that
// these forms replace the old text and return a builder that can be read directly.
TEST(StringBuilderExtensionTest, TypedFormatsReplaceZeroThenOne) {
  StringBuilder sb;
  EXPECT_EQ(Text(X::AppendFormatNoGC_Int(&sb, "n={0}", -3)), "n=-3");
  EXPECT_EQ(Text(X::AppendFormatNoGC_Int_Int(&sb, "{1}/{0}", 1, 2)), "2/1");
  EXPECT_EQ(Text(X::AppendFormatNoGC_Int_String(&sb, "{0}:{1}", 5, "s")), "5:s");
  EXPECT_EQ(Text(X::AppendFormatNoGC_String(&sb, "[{0}]", "中")), "[中]");
  // {0} goes first and turns the text into "{1}{1}"; the pass for {1} then fills both, giving
  // "99". The opposite order would leave "{1}9".
  EXPECT_EQ(Text(X::AppendFormatNoGC_String_Int(&sb, "{0}{1}", "{1}", 9)), "99");
  EXPECT_EQ(Text(X::AppendFormatNoGC_String_String(&sb, "{0}/{1}", "a", "")), "a/");
}

TEST(StringBuilderExtensionTest, InsertNoGCMovesTheTailThroughTheSharedBuffer) {
  StringBuilder sb("held");
  X::InsertNoGC(&sb, u'X', 2);
  EXPECT_EQ(Text(&sb), "heXld");
  // The last two arguments are the position and the number of characters to take: two of "12345"
  // go in at 0.
  X::InsertNoGC(&sb, "12345", 0, 2);
  EXPECT_EQ(Text(&sb), "12heXld");
  // The text now has 7 characters, so 7 is still a valid position and 8 is not. These calls and
  // the null builder must return quietly; only a negative position throws.
  X::InsertNoGC(&sb, "ab", 7, 3);  // the text is shorter than count: nothing
  X::InsertNoGC(&sb, "ab", 8);     // beyond the length: nothing
  X::InsertNoGC(nullptr, "ab", 0);
  EXPECT_EQ(Text(&sb), "12heXld");
  X::InsertNoGC(&sb, "!", 7);
  EXPECT_EQ(Text(&sb), "12heXld!");
  const StringBuilder other("<>");
  // One character of "<>" goes in at position 1, between the 1 and the 2.
  X::InsertNoGC(&sb, &other, 1, 1);
  EXPECT_EQ(Text(&sb), "1<2heXld!");
  // Source and target are the same builder here, so the helper must insert the text as it was
  // before the call, not one that changes while it is being read.
  X::InsertNoGC(&sb, &sb, 0);  // itself
  EXPECT_EQ(Text(&sb), "1<2heXld!1<2heXld!");
  EXPECT_THROW(X::InsertNoGC(&sb, u'x', -1), Net::Rt::ArgumentOutOfRangeException);

  // Grows by doubling up to 1024, then only as far as one insert needs.
  const std::size_t before = X::BufferCharArrayLength();
  // Inserting at 0 moves the whole tail of before + 1 characters, and the new character makes the
  // need before + 2. From a length of 600, doubling is cut to 1024, which covers the need of 602;
  // from 1024 the need of 1026 wins.
  StringBuilder big(std::u16string(before + 1, u'a'));
  X::InsertNoGC(&big, u'b', 0);
  EXPECT_EQ(X::BufferCharArrayLength(),
            std::max<std::size_t>(std::min<std::size_t>(2 * before, 1024), before + 2));
  // Only the tail behind the insert position passes through the buffer: 5000 - 10 characters plus
  // the 2 inserted make 4992.
  StringBuilder huge(std::u16string(5000, u'a'));
  X::InsertNoGC(&huge, "bc", 10);
  EXPECT_EQ(X::BufferCharArrayLength(), 4992u);
  EXPECT_EQ(huge.View().substr(9, 4), u"abca");
}

TEST(StringBuilderExtensionTest, SubStringAndAppendOfBuilders) {
  StringBuilder sb("tail");
  const StringBuilder src("0123456");
  // The piece goes to the front of the target, not to its end: 3 characters from position 2 give
  // "234" before "tail".
  X::SubStringBuilder(&sb, &src, 2, 3);
  EXPECT_EQ(Text(&sb), "234tail");
  X::SubStringBuilder(&sb, &src, 5, 3);   // src does not hold 5 + 3
  X::SubStringBuilder(&sb, &src, -1, 1);  // negative start
  X::SubStringBuilder(&sb, nullptr, 0, 1);
  X::SubStringBuilder(&sb, &src, 1, -4);  // swallowed
  EXPECT_EQ(Text(&sb), "234tail");
  X::AppendStringBuilderNoGC(&sb, &src);
  X::AppendStringBuilderNoGC(&sb, nullptr);
  EXPECT_EQ(Text(&sb), "234tail0123456");
}

// Positions in "Hello, hello" run from 0 to 11. A start at or past the length finds nothing,
// whereas a negative start throws. An empty needle is found at the start position by IndexOf, but
// LastIndexOf answers -1 for it.
TEST(StringBuilderExtensionTest, SearchesFindFirstAndLast) {
  const StringBuilder sb("Hello, hello");
  struct Case {
    const char* needle;
    std::int32_t start;
    bool ignoreCase;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"hello", 0, false, 7}, {"hello", 0, true, 0}, {"HELLO", 1, true, 7}, {"lo", 4, false, 10},
      {"xyz", 0, false, -1},  {"", 3, false, 3},     {"o", 12, false, -1},  {"o", 40, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.needle << " from " << c.start);
    EXPECT_EQ(X::IndexOf(&sb, c.needle, c.start, c.ignoreCase), c.expected);
  }
  EXPECT_EQ(X::IndexOf(&sb, u'h'), 7);
  EXPECT_EQ(X::IndexOf(&sb, u'h', 0, true), 0);
  const StringBuilder needle("ell");
  // The "ell" at 1 lies before the start, so the one at 8 is found.
  EXPECT_EQ(X::IndexOf(&sb, &needle, 2), 8);
  EXPECT_EQ(X::LastIndexOf(&sb, "ll"), 9);
  EXPECT_EQ(X::LastIndexOf(&sb, ""), -1);
  EXPECT_EQ(X::LastIndexOf(&sb, u','), 5);
  EXPECT_EQ(X::LastIndexOf(&sb, u'z'), -1);
  EXPECT_THROW(X::IndexOf(&sb, "l", -1), Net::Rt::ArgumentOutOfRangeException);
  // A null builder throws here, unlike in InsertNoGC, which ignores it.
  EXPECT_THROW(X::IndexOf(nullptr, "l"), Net::Rt::NullReferenceException);
}

// The row "aa" shows why the search must resume behind the new text: looking again at the inserted
// "aa" would find another "a" each time and never end.
TEST(StringBuilderExtensionTest, ReplaceNoGCGoesOnAfterTheInsertedText) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  };
  const Case cases[] = {
      {"a.b.c", ".", "/", "a/b/c"},
      {"aa", "a", "aa", "aaaa"},  // the search goes on after the
                                  // inserted text
      {"xyx", "x", "", "y"},
      {"abc", "", "z", "abc"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StringBuilder sb(std::string_view(c.text));
    X::ReplaceNoGC(&sb, c.from, c.to);
    EXPECT_EQ(sb.ToString(), c.result);
  }
  StringBuilder sb("k=v;k=v");
  // The end position of a slice is exclusive, so 1 to 6 of "[value]" is "value" without the
  // brackets.
  X::ReplaceNoGC(&sb, "v", StringSlice("[value]", 1, 6));
  EXPECT_EQ(sb.ToString(), "k=value;k=value");
  const StringBuilder with("V");
  X::ReplaceNoGC(&sb, "value", &with);
  EXPECT_EQ(sb.ToString(), "k=V;k=V");
}

TEST(StringBuilderExtensionTest, RangedReplaceStopsAtTheFirstOccurrencePastTheRange) {
  StringBuilder sb("ab ab ab ab");
  X::ReplaceNoGC(&sb, "ab", "X", 3, 5);  // occurrences ending by 8: the one at 3 and at 6
  EXPECT_EQ(sb.ToString(), "ab X X ab");
  X::ReplaceNoGC(&sb, "ab", "Y", 0, 0);  // count 0: nothing
  EXPECT_EQ(sb.ToString(), "ab X X ab");
  const StringBuilder old("X");
  X::ReplaceNoGC(&sb, &old, "-", 0, 9);
  EXPECT_EQ(sb.ToString(), "ab - - ab");
  // The cast picks the overload that takes a builder for the old text. A null one must change
  // nothing, as the next expected text shows.
  X::ReplaceNoGC(&sb, static_cast<const StringBuilder*>(nullptr), "-", 0, 9);
  const StringBuilder neu("Z");
  // The range runs from 5 to 9. The "ab" at 7 ends exactly at 9 and still counts; the one at 0
  // lies before the range.
  X::ReplaceNoGC(&sb, "ab", &neu, 5, 4);
  EXPECT_EQ(sb.ToString(), "ab - - Z");
}

TEST(StringBuilderExtensionTest, SliceFormats) {
  StringBuilder sb("x");
  const StringSlice text("one,two,three");
  const auto parts = text.Split(u',');
  // This form clears the builder first, so the "x" is gone, while the three-slice form below adds
  // to what is there.
  X::AppendFormatNoGCStringSlice(&sb, "{2}-{0}-{1}", parts);
  EXPECT_EQ(sb.ToString(), "three-one-two");
  const int outBefore = StringHelper::sbnum();
  X::AppendFormat3StringSlice(&sb, "|{0}{1}{2}", parts[0], parts[1], parts[2]);
  EXPECT_EQ(sb.ToString(), "three-one-two|onetwothree");  // appended, not cleared
  EXPECT_EQ(StringHelper::sbnum(), outBefore);            // the scratch builder went back
}

// The pool keeps at most 100 builders, so taking 101 empties it whatever earlier tests left
// behind. Giving all of them back then fills it in a known order.
TEST(StringHelperTest, PoolReusesOldestAndDropsBeyondAHundred) {
  std::vector<std::unique_ptr<StringBuilder>> held;
  std::vector<StringBuilder*> raw;
  const int out = StringHelper::sbnum();
  for (int i = 0; i < 101; ++i) {
    // The raw addresses are noted because PoolDel resets the owning pointer, and the addresses are
    // what later proves that the same builders come back, oldest first.
    held.push_back(StringHelper::PoolNew("t"));
    raw.push_back(held.back().get());
  }
  EXPECT_EQ(StringHelper::sbnum(), out + 101);
  EXPECT_EQ(held[0]->ToString(), "t");
  EXPECT_GE(held[0]->Capacity(), StringHelper::kNewCapacity);
  for (auto& sb : held) {
    StringHelper::PoolDel(sb);
    EXPECT_EQ(sb, nullptr);
  }
  EXPECT_EQ(StringHelper::sbnum(), out);
  for (int i = 0; i < 100; ++i) {
    held[static_cast<std::size_t>(i)] = StringHelper::PoolNew();
    EXPECT_EQ(held[static_cast<std::size_t>(i)].get(), raw[static_cast<std::size_t>(i)]);
    // The builders went back holding "t", so a length of 0 shows that reuse does not leak old
    // text.
    EXPECT_EQ(held[static_cast<std::size_t>(i)]->Length(), 0);
  }
  auto extra = StringHelper::PoolNew();  // the 101st was dropped: a new one
  EXPECT_EQ(StringHelper::PoolRet(extra), "");
  held[0]->Append("kept");
  EXPECT_EQ(StringHelper::PoolRet(held[0]), "kept");
  EXPECT_EQ(held[0], nullptr);
  std::unique_ptr<StringBuilder> none;
  // An empty pointer must not lower the count. Here and in the loop below, where held[0] and the
  // last entry are already empty, a miscount would show in the final comparison.
  StringHelper::PoolDel(none);
  for (auto& sb : held) StringHelper::PoolDel(sb);
  EXPECT_EQ(StringHelper::sbnum(), out);
}

}  // namespace
