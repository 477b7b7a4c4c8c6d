#include "core/timing/TimerTick.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/runtime/Clock.h"
#include "platform/runtime/ManualClock.h"

namespace {

using Net::Event::TimerTick;

TEST(TimerTickTest, ASecondStartsAtTheTickCountNow) {
  auto clock = std::make_shared<Net::Rt::ManualClock>(5000);
  Net::Rt::ScopedClock scoped(clock);
  TimerTick tick;
  EXPECT_EQ(tick.startTick, 5000u);
  EXPECT_EQ(tick.nextTick, 6000u);
  EXPECT_EQ(tick.frame, 0u);
}

TEST(TimerTickTest, AnswersWhetherAFrameIsDue) {
  struct Step {
    std::uint32_t tick;
    bool due;
    std::uint32_t frameAfter;
  };
  // Interval 250: four frames a second, at 0, 250, 500 and 750 ms.
  const Step steps[] = {
      {1000, true, 1},   // frame 0 at once
      {1100, false, 1},  // ahead of pace
      {1250, true, 2},  {1499, false, 2}, {1500, true, 3},
      {1750, true, 4},  {1900, false, 4},  // four frames already: wait for the second to end
      {2000, true, 0},                     // a new second counts as a frame of its own
      {2000, true, 1},
  };
  TimerTick tick(1000);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tick);
    EXPECT_EQ(tick.CheckTimeout(step.tick, 250, false), step.due);
    EXPECT_EQ(tick.frame, step.frameAfter);
  }
}

TEST(TimerTickTest, SleepsOnlyWhenNotDueAndAsked) {
  auto clock = std::make_shared<Net::Rt::ManualClock>(0);
  Net::Rt::ScopedClock scoped(clock);
  TimerTick tick(0);
  EXPECT_TRUE(tick.CheckTimeout(0, 100, true));
  EXPECT_EQ(clock->SleepCount(), 0);
  EXPECT_FALSE(tick.CheckTimeout(10, 100, true));
  EXPECT_EQ(clock->SleepCount(), 1);
  EXPECT_FALSE(tick.CheckTimeout(20, 100, false));
  EXPECT_EQ(clock->SleepCount(), 1);
}

TEST(TimerTickTest, SurvivesTheCounterWrapping) {
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  TimerTick tick(kMax - 1500);
  EXPECT_TRUE(tick.CheckTimeout(kMax - 500, 1, false));  // a new second...
  EXPECT_EQ(tick.nextTick, kMax);                        // ...that ends at the largest tick
  tick.frame = 1000;
  EXPECT_FALSE(tick.CheckTimeout(3, 1, false));  // wrapped: the end is far ahead
  EXPECT_EQ(tick.nextTick, 3u);
  EXPECT_TRUE(tick.CheckTimeout(4, 1, false));
  EXPECT_EQ(tick.startTick, 4u);
  EXPECT_EQ(tick.nextTick, 1004u);
}

}  // namespace
