/*
 * Checks slices, which are views of a text with a start and an exclusive end, in splitting, number
 * reading, searching, comparing and bounds. Splitting yields further slices of the same text
 * rather than copies. Some positions count from the slice start and others from the start of the
 * whole text, and several cases exist to keep the two apart. Lists of slices can come from a
 * shared pool, to which the tests return them with DelSliceList.
 */
#include "launcher/StringSlice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace {

// Copies the parts into plain strings, so that whole lists can be compared and printed by the test
// library.
std::vector<std::string> Texts(const std::vector<StringSlice>& parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.push_back(p.ToString());
  return out;
}

// A separator at the very end adds no part, so "," gives a single empty part and "" gives none,
// while empty parts in the middle stay. Once the limit is reached the rest stays whole: "a,b,c,d"
// with 3 gives "a", "b" and "c,d".
TEST(StringSliceTest, SplitKeepsEmptyPartsButNoEmptyLastOne) {
  struct Case {
    const char* text;
    std::int32_t max;
    bool pooled;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"a,b,,c,", 100, false, {"a", "b", "", "c"}},
      {"a,b,c", 2, false, {"a", "b,c"}},
      {"a,b,c", 1, false, {"a", "b,c"}},  // max 2 or less stops after the first part
      {"a,b,c", 0, false, {"a", "b,c"}},
      {"a,b,c", 0, true, {"a", "b", "c"}},  // the pooled form: 0 means no limit
      {"a,b,c", -3, true, {"a", "b", "c"}},
      {"a,b,c", 2, true, {"a", "b,c"}},
      {"a,b,c,d", 3, false, {"a", "b", "c,d"}},
      {",", 100, false, {""}},
      {"", 100, false, {}},
      {"abc", 100, false, {"abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " max " << c.max << (c.pooled ? " pooled" : ""));
    const StringSlice s(c.text);
    if (c.pooled) {
      auto list = s.SplitPoolList(u',', c.max);
      EXPECT_EQ(Texts(*list), c.parts);
      // The pooled list belongs to the caller until it is handed back, which also empties the
      // caller's pointer.
      StringSlice::DelSliceList(list);
      EXPECT_EQ(list, nullptr);
    } else {
      EXPECT_EQ(Texts(s.Split(u',', c.max)), c.parts);
    }
  }
}

TEST(StringSliceTest, PartsViewTheSameTextAtTheirPositions) {
  const StringSlice s("xx[a;b]yy", 3, 6);
  EXPECT_EQ(s.ToString(), "a;b");
  const auto parts = s.Split(u';');
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1].ToString(), "b");
  // The second part starts at 5 in the whole text, and Substring counts from there without looking
  // at the part's end, so it runs on over "]y".
  EXPECT_EQ(parts[1].Substring(0, 3).ToString(), "b]y");  // not limited to the slice
  // IndexOf2 answers with the position in the whole text, IndexOf with the one from the slice
  // start: 4 - 3 = 1.
  EXPECT_EQ(s.IndexOf2(u';'), 4);
  EXPECT_EQ(s.IndexOf(u';'), 1);
}

// The whole part is read backwards from the first point, or from the end if there is none, until a
// character is not a digit; a minus there makes it negative. So "x-12.75" gives -12 and "abc7"
// gives 7. The unsigned form answers 0 for negative numbers, and the double adds the digits behind
// the point, stopping at the first other character.
TEST(StringSliceTest, NumberParsingReadsBackFromThePoint) {
  struct Case {
    const char* text;
    std::int64_t asInt;
    std::uint64_t asUnsigned;
    double asDouble;
  };
  const Case cases[] = {
      {"x-12.75", -12, 0, -12.75},
      {"12a", 0, 0, 0},  // the character before the point (the end) is
                         // not a digit
      {"-3.25", -3, 0, -3.25},
      {"42", 42, 42, 42},
      {"abc7", 7, 7, 7},
      {"7.9", 7, 7, 7.9},
      {"0.5x", 0, 0, 0.5},
      {".5", 0, 0, 0.5},
      {"-.5", 0, 0, -0.5},
      {"1.2.3", 1, 1, 1.2},
      {"", 0, 0, 0},
      {"000123", 123, 123, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StringSlice s(c.text);
    EXPECT_EQ(s.ToInt32(), static_cast<std::int32_t>(c.asInt));
    EXPECT_EQ(s.ToInt64(), c.asInt);
    EXPECT_EQ(s.ToUInt64(), c.asUnsigned);
    EXPECT_DOUBLE_EQ(s.ToDouble(), c.asDouble);
  }
}

TEST(StringSliceTest, NumbersBeyondTheTypeThrowOverflow) {
  EXPECT_EQ(StringSlice("2147483647").ToInt32(), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the minus cannot simply be
  // put before it.
  EXPECT_EQ(StringSlice("-2147483648").ToInt32(), -2147483647 - 1);
  EXPECT_THROW(StringSlice("2147483648").ToInt32(), Net::Rt::OverflowException);
  EXPECT_THROW(StringSlice("-2147483649").ToInt32(), Net::Rt::OverflowException);
  EXPECT_EQ(StringSlice("-9223372036854775808").ToInt64(), INT64_MIN);
  EXPECT_THROW(StringSlice("9223372036854775808").ToInt64(), Net::Rt::OverflowException);
  EXPECT_EQ(StringSlice("18446744073709551615").ToUInt64(), UINT64_MAX);
  EXPECT_THROW(StringSlice("18446744073709551616").ToUInt64(), Net::Rt::OverflowException);
  // A negative number is 0 in the unsigned form however large it is; the overflow check must not
  // come first.
  EXPECT_EQ(StringSlice("-99999999999999999999").ToUInt64(), 0u);
  EXPECT_DOUBLE_EQ(StringSlice("12345678901234567890").ToDouble(), 12345678901234567890.0);
}

TEST(StringSliceTest, SearchesCountFromTheSliceStart) {
  const StringSlice abc("abc");
  EXPECT_EQ(abc.IndexOf("abc"), 0);
  EXPECT_EQ(abc.IndexOf("c"), 2);
  EXPECT_EQ(abc.IndexOf("abcd"), -1);
  EXPECT_EQ(abc.IndexOf(u'b'), 1);
  EXPECT_EQ(abc.IndexOfAny(u"zc"), 2);
  // The slice covers "abcab". Matches must end within it, so "b--" is not found although the text
  // goes on that way.
  const StringSlice mid("--abcab--", 2, 7);
  EXPECT_EQ(mid.IndexOf("ab"), 0);
  EXPECT_EQ(mid.IndexOf(StringSlice("cab")), 2);
  EXPECT_EQ(mid.IndexOf("b--"), -1);  // occurs in the text but not within the slice
  EXPECT_TRUE(mid.StartsWith("abc"));
  EXPECT_FALSE(mid.StartsWith("abcab--"));
  // OccursAt takes a position in the whole text and may look past the slice end: 7 is where the
  // slice stops.
  EXPECT_TRUE(mid.OccursAt("--", 7));
}

TEST(StringSliceTest, TrimStartEqualityHashAndCompare) {
  EXPECT_EQ(StringSlice(" \t\u3000x y").TrimStart().ToString(), "x y");
  const StringSlice blank = StringSlice("   ").TrimStart();
  EXPECT_EQ(blank.Length, 0);
  EXPECT_FALSE(blank.HasValue());
  // A slice of length 0 counts as having no value, so it equals null as well as the empty text.
  EXPECT_TRUE(blank.Equals(nullptr));

  EXPECT_TRUE(StringSlice("xabx", 1, 3).Equals(StringSlice("ab")));
  EXPECT_TRUE(StringSlice("ab").Equals("ab"));
  EXPECT_FALSE(StringSlice("ab").Equals("abc"));
  EXPECT_TRUE(StringSlice().Equals(""));
  EXPECT_FALSE(StringSlice("a").Equals(nullptr));

  EXPECT_EQ(StringSlice().GetHashCode(), 0);
  EXPECT_EQ(StringSlice("a").GetHashCode(), 97 * 31);
  // Each step adds the character and then multiplies by 31: "a" gives 97 * 31 = 3007, and "ab"
  // gives (3007 + 98) * 31 = 96255. Only the characters count, not where the slice lies in its
  // text.
  EXPECT_EQ(StringSlice("ab").GetHashCode(), (97 * 31 + 98) * 31);
  EXPECT_EQ(StringSlice("xabx", 1, 3).GetHashCode(), StringSlice("ab").GetHashCode());
  // Wraps in 32 bits instead of overflowing.
  EXPECT_NO_THROW(StringSlice(std::string(1000, 'z')).GetHashCode());

  // The first differing characters decide by their difference; if one slice is the beginning of
  // the other, the shorter comes first.
  EXPECT_EQ(StringSlice::Compare(StringSlice("abc"), StringSlice("abd")), 'c' - 'd');
  EXPECT_EQ(StringSlice::Compare(StringSlice("ab"), StringSlice("abc")), -1);
  EXPECT_EQ(StringSlice::Compare(StringSlice("abc"), StringSlice("ab")), 1);
  EXPECT_EQ(StringSlice::Compare(StringSlice("ab"), StringSlice("ab")), 0);
}

TEST(StringSliceTest, ReadingOutsideTheTextThrows) {
  const StringSlice beyond("abc", 1, 6);  // positions are not checked when made
  EXPECT_EQ(beyond.Length, 5);
  // Index 1 is position 2 of the text, its last character. Index 2 is still within the slice's
  // length of 5 but outside the text, so the check must be made against the text.
  EXPECT_EQ(beyond[1], u'c');
  EXPECT_THROW(beyond[2], Net::Rt::IndexOutOfRangeException);
  EXPECT_THROW(beyond.ToString(), Net::Rt::IndexOutOfRangeException);
  EXPECT_THROW(StringSlice("abc")[-1], Net::Rt::IndexOutOfRangeException);

  StringBuilder sb("hello");
  const StringSlice view(sb);
  // The slice keeps its length of 5 but reads the builder as it is now: index 1 still exists,
  // while index 3 is beyond the new length of 2.
  sb.Length(2);  // the slice does not follow the builder
  EXPECT_EQ(view.Length, 5);
  EXPECT_EQ(view[1], u'e');
  EXPECT_THROW(view[3], Net::Rt::IndexOutOfRangeException);
}

TEST(StringSliceTest, SliceListPoolHoldsAtMostTen) {
  std::vector<std::unique_ptr<StringSlice::SliceList>> lists;
  std::vector<StringSlice::SliceList*> raw;
  // Taking twelve lists empties a pool that holds at most ten, so the order in which they are
  // given back is the order of the later checks.
  for (int i = 0; i < 12; ++i) {
    lists.push_back(StringSlice::PoolSliceList());
    lists.back()->push_back(StringSlice("x"));
    // The large capacity marks these lists, because clearing a vector keeps its capacity.
    lists.back()->reserve(1000);
    raw.push_back(lists.back().get());
  }
  for (auto& list : lists) StringSlice::DelSliceList(list);
  for (int i = 0; i < 10; ++i) {
    auto again = StringSlice::PoolSliceList();
    EXPECT_EQ(again.get(), raw[static_cast<std::size_t>(i)]);  // oldest first
    EXPECT_TRUE(again->empty());
    // The list is kept in use, so the next round has to take another one from the pool.
    lists[static_cast<std::size_t>(i)] = std::move(again);
  }
  // The 11th and 12th were freed, not pooled, so the next list is a new one.
  // Its address may be one the allocator reused, so tell a pooled list by the
  // capacity it keeps after clearing.
  auto fresh = StringSlice::PoolSliceList();
  EXPECT_TRUE(fresh->empty());
  EXPECT_LT(fresh->capacity(), 1000u);
  for (auto& list : lists) EXPECT_NE(fresh.get(), list.get());
  std::unique_ptr<StringSlice::SliceList> none;
  StringSlice::DelSliceList(none);  // nothing for none
  for (auto& list : lists) StringSlice::DelSliceList(list);
  StringSlice::DelSliceList(fresh);
}

}  // namespace
