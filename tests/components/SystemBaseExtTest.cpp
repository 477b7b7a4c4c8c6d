/*
 * Runs both formatters of SystemBaseExt over tables of numbers and their exact texts. Each row is
 * traced by its value, so a failure names the input. A last call per test passes a 32-bit integer
 * instead of the 64-bit table type.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "components/SystemBaseExt.h"

namespace {

struct Case {
  std::int64_t value;
  const char* expected;
};

TEST(SystemBaseExtTest, FormatCoinDividesByThousandsAndRoundsToEven) {
  // The unit is settled before rounding: 999'999 / 1000 = 999.999 rounds to 1000 and still keeps
  // "K".
  const Case cases[] = {
      {0, "0B"},
      {999, "999B"},
      {-5, "-5B"},
      {-1'000'000, "-1000000B"},  // below 1000: whole, however small
      {1000, "1K"},
      {1125, "1.12K"},  // the midpoint goes to the even digit
      {999'999, "1000K"},
      {1'500'000, "1.5M"},
      {2'147'483'647, "2.15G"},
      {1'000'000'000'000, "1T"},
      {999'999'999'999'999'999, "1000P"},
      // Past the suffix table the text stays in "P".
      {1'000'000'000'000'000'000, "1000P"},
      {INT64_MAX, "9223.37P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SystemBaseExt::FormatCoin(c.value), c.expected);
  }
  EXPECT_EQ(SystemBaseExt::FormatCoin(std::int32_t{1125}), "1.12K");
}

TEST(SystemBaseExtTest, FormatRmbPicksTheChineseUnitByMagnitude) {
  // Rows sit on both sides of a unit's threshold. 9'999 is below 10'000, so it stays in thousands
  // and rounds up to 10.
  const Case cases[] = {
      {-5, "-5"},
      {0, "0"},
      {999, "999"},
      {1'500, "1.5千"},
      {9'999, "10千"},
      {10'000, "1万"},
      {99'999'999, "10000万"},
      {123'456'789, "1.23亿"},
      {999'999'999'999, "10000亿"},
      {1'000'000'000'000, "1兆"},
      {9'999'999'999'999'999, "10000兆"},
      {10'000'000'000'000'000, "1京"},
      {INT64_MAX, "922.34京"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SystemBaseExt::FormatRMB(c.value), c.expected);
  }
  EXPECT_EQ(SystemBaseExt::FormatRMB(std::int32_t{1'500}), "1.5千");
}

}  // namespace
