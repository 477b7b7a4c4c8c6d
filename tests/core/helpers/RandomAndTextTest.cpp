#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/helpers/EncryptHelper.h"
#include "core/helpers/FilterTextHelper.h"
#include "core/helpers/RandomHelper.h"
#include "core/helpers/RandomSafe.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Share::RandomHelper;
using Net::System::RandomSafe;

TEST(RandomSafeTest, SequenceIsTheFrameworksOwn) {
  // Seeds 0, 1 and a large negative one, whose seeding wraps in 32 bits.
  struct Case {
    std::int32_t seed;
    std::int32_t first[4];
  } cases[] = {
      {1, {534011718, 237820880, 1002897798, 1657007234}},
      {0, {1559595546, 1755192844, 1649316166, 1198642031}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    RandomSafe rng(c.seed);
    for (std::int32_t expected : c.first) EXPECT_EQ(rng.Next(), expected);
  }
  RandomSafe a(INT32_MIN), b(INT32_MAX);  // -2^31 seeds like 2^31 - 1
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a.Next(), b.Next());
}

TEST(RandomSafeTest, CipherDrawsFromTheSameSequence) {
  // The cipher adds Next(0, 255) of a generator seeded with the password.
  const std::int32_t password = 12345678;
  RandomSafe rng(password);
  std::vector<std::uint8_t> zeros(16, 0);
  Net::Helper::EncryptHelper::ToEncrypt(password, zeros);
  for (auto b : zeros) EXPECT_EQ(b, rng.Next(0, 255));
}

TEST(RandomSafeTest, RangeRulesAndFailures) {
  RandomSafe rng(7);
  EXPECT_EQ(rng.Next(5, 5), 5);
  for (int i = 0; i < 200; ++i) {
    const int v = rng.Next(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
    const int w = rng.Next(INT32_MIN, INT32_MAX);  // the wide-range path
    EXPECT_LT(w, INT32_MAX);
  }
  EXPECT_THROW(rng.Next(2, 1), Net::Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(rng.Next(-1), Net::Rt::ArgumentOutOfRangeException);
  try {
    rng.Next(2, 1);
  } catch (const Net::Rt::ArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.ParamName(), "minValue");
  }
}

TEST(RandomHelperTest, RangesSwapBoundsAndStayOnTheGrid) {
  RandomHelper::InitSeed(99);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    const int v = RandomHelper::Range(10, 3);
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 9);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  for (int i = 0; i < 200; ++i) {
    const float f = RandomHelper::Range(1.5f, -0.25f);
    EXPECT_GE(f, -0.25f);
    EXPECT_LE(f, 1.5f);
  }
  RandomHelper::InitSeed(5);
  const int first = RandomHelper::Range(0, 1000000);
  RandomHelper::InitSeed(5);
  EXPECT_EQ(RandomHelper::Range(0, 1000000), first);

  RandomHelper own(3);
  EXPECT_EQ(own.Range1(4, 4), 4);
}

TEST(RandomHelperTest, FloatRangeWithoutGridPointEnds) {
  // No multiple of 0.0001 lies in this range: a plain redraw loop never ends.
  const float f = RandomHelper::Range(0.00001f, 0.00002f);
  EXPECT_GE(f, 0.00001f);
  EXPECT_LE(f, 0.00002f);
  const float g = RandomHelper::Range(2.5f, 2.5f);
  EXPECT_EQ(g, 2.5f);
}

TEST(FilterTextHelperTest, FindsAndMasksBannedWords) {
  using Net::Helper::FilterTextHelper;
  FilterTextHelper::Init({"ab", ""});
  EXPECT_TRUE(FilterTextHelper::ContainsFilterText("xaxb"));  // letters apart still match
  EXPECT_FALSE(FilterTextHelper::ContainsFilterText("ba"));
  int filterLen = -1;
  EXPECT_EQ(FilterTextHelper::FilterText("ab cab", 0, filterLen), "** c**");
  EXPECT_EQ(filterLen, 3);
  EXPECT_EQ(FilterTextHelper::FilterText("nothing here", 0, filterLen), "nothing here");
  EXPECT_EQ(filterLen, 0);

  FilterTextHelper::AddText("坏人");
  EXPECT_TRUE(FilterTextHelper::ContainsFilterText("他是坏的人"));
  EXPECT_EQ(FilterTextHelper::FilterText("坏人", 0, filterLen), "**");
}

}  // namespace
