/*
 * Checks the global clock: Step adds the raw delta to unscaled time and the scaled delta to game
 * time, and Reset restores the start values.
 */
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

namespace {

using VentorEngine::Time;

TEST(TimeTest, StepAdvancesGameTimeByTheScaleAndUnscaledTimeByTheDelta) {
  Time::Reset();
  Time::Step(0.5);
  Time::timeScale(0.5f);
  Time::Step(1.0);
  EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 1.5);
  // 0.5 s at scale 1 plus 1.0 s at scale 0.5 gives 1.0.
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  EXPECT_EQ(Time::frameCount(), 2);
  Time::timeScale(-3);  // no negative time
  Time::Step(-1);
  // The negative scale is held at 0, and the negative step moves neither clock.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.0);
  EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 1.5);
  Time::Reset();
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
}

}  // namespace
