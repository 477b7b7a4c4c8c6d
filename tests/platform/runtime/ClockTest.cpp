#include "platform/runtime/Clock.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/ManualClock.h"
#include "platform/runtime/SystemClock.h"
#include "platform/runtime/TickCount.h"

namespace {

using namespace Net::Rt;

TEST(TickCountTest, ComparisonsSurviveTheWrap) {
  struct Row {
    std::uint32_t a, b;
    bool reached;
  };
  const Row rows[] = {
      {10, 5, true},           {5, 10, false}, {7, 7, true},
      {3, 0xFFFFFFF0u, true},  // a is 19 ms after b, across the wrap
      {0xFFFFFFF0u, 3, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + " vs " + std::to_string(row.b));
    EXPECT_EQ(TickReached(row.a, row.b), row.reached);
  }
  EXPECT_EQ(TickDiff(3, 0xFFFFFFF0u), 19);
  const std::uint32_t a = SystemTickCount();
  EXPECT_TRUE(TickReached(SystemTickCount(), a));
}

TEST(ManualClockTest, MovesOnlyWhenTold) {
  auto clock = std::make_shared<ManualClock>(0xFFFFFFFEu);
  const DateTime start = clock->Now();
  clock->Advance(5);
  EXPECT_EQ(clock->TickCount(), 3u);  // wrapped like the real counter
  EXPECT_EQ((clock->Now() - start).TotalMilliseconds(), 5.0);
  EXPECT_EQ(clock->UtcNow().Kind, DateTimeKind::Utc);
  // A sleep returns at once and moves the clock by its length.
  clock->Sleep(10);
  clock->Sleep(0);
  EXPECT_EQ(clock->TickCount(), 13u);
  EXPECT_EQ(clock->SleepCount(), 2);
  EXPECT_EQ(clock->SleptMilliseconds(), 10);
  clock->SetNow(DateTime::Create(2030, 5, 6));
  EXPECT_EQ(clock->Now().ToString("yyyy-MM-dd HH:mm:ss"), "2030-05-06 00:00:00");
}

TEST(ClockTest, ATestInstallsItsClockForAScope) {
  auto manual = std::make_shared<ManualClock>(42);
  {
    ScopedClock scope(manual);
    EXPECT_EQ(Clock::Current()->TickCount(), 42u);
  }
  EXPECT_EQ(Clock::Current(), Clock::System());
  Clock::SetCurrent(nullptr);
  EXPECT_EQ(Clock::Current(), Clock::System());
}

}  // namespace
