// The load tool's figures: totals and per-second mean/min/max over the
// samples, the peak of connected clients, and the texts built from them.
#include <gtest/gtest.h>

#include <string>

#include "LoadStats.h"

namespace LoadStatsTest {

using Net::Load::LoadSample;
using Net::Load::LoadStats;

TEST(LoadStatsTest, TotalsAndSpreadPerSecond) {
  LoadStats stats;
  stats.Add({1, 2, 10, 0, 320, 0});
  stats.Add({2, 3, 30, 25, 960, 800});
  stats.Add({3, 1, 20, 5, 640, 160});
  const auto out = stats.MessagesOut();
  EXPECT_EQ(out.total, 60);
  EXPECT_DOUBLE_EQ(out.mean, 20.0);
  EXPECT_EQ(out.min, 10);
  EXPECT_EQ(out.max, 30);
  const auto back = stats.MessagesBack();
  EXPECT_EQ(back.total, 30);
  EXPECT_DOUBLE_EQ(back.mean, 10.0);
  EXPECT_EQ(back.min, 0);
  EXPECT_EQ(back.max, 25);
  EXPECT_EQ(stats.BytesOut().total, 1920);
  EXPECT_EQ(stats.BytesBack().max, 800);
  EXPECT_EQ(stats.PeakConnected(), 3);
}

TEST(LoadStatsTest, NoSamplesGiveZeros) {
  const LoadStats stats;
  const auto spread = stats.BytesBack();
  EXPECT_EQ(spread.total, 0);
  EXPECT_EQ(spread.mean, 0.0);
  EXPECT_EQ(spread.min, 0);
  EXPECT_EQ(spread.max, 0);
  EXPECT_EQ(stats.PeakConnected(), 0);
  EXPECT_NE(stats.Summary(5).find("0 s, 5 clients"), std::string::npos);
}

TEST(LoadStatsTest, TextsCarryTheFigures) {
  LoadStats stats;
  const LoadSample sample{4, 7, 123, 45, 6789, 1011};
  stats.Add(sample);
  const std::string line = LoadStats::ProgressLine(sample, 9);
  for (const char* part : {"4s", "7/9", "123 msg/s", "6789 B/s", "45 msg/s", "1011 B/s"})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  const std::string summary = stats.Summary(9);
  for (const char* part : {"messages out", "messages back", "bytes out", "bytes back", "6789",
                           "1011", "at most 7 connected"})
    EXPECT_NE(summary.find(part), std::string::npos) << part << " in " << summary;
}

}  // namespace LoadStatsTest
