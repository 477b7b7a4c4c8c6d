/*
 * Counts the frames in which the static send gate is open, at a frame rate above the gate's thirty
 * a second and at one below it.
 */
#include <gtest/gtest.h>

#include "components/NetworkTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

using Net::Component::NetworkTime;

TEST(NetworkTimeTest, TheGateOpensForOneFrameAboutEveryThirtiethOfASecond) {
  // 180 frames open at every second one give 90 and at every third one 60. A frame of 1/20 s is
  // already longer than 1/30 s, so the gate is open in all 60.
  struct Case {
    float frame;
    int frames;
    int openMin;
    int openMax;
    bool consecutive;  // may be open two frames in a row
  } cases[] = {
      {1.0f / 60.0f, 180, 60, 90, false},  // every second or third frame
      {1.0f / 20.0f, 60, 60, 60, true},    // every frame
  };
  for (const Case& c : cases) {
    // Engine time is global, so each case starts it afresh.
    VentorEngine::Time::Reset();
    VentorEngine::World world;
    VentorEngine::GameObject::Create("time")->AddComponent<NetworkTime>();
    int open = 0;
    bool previous = false;
    bool twoInARow = false;
    for (int i = 0; i < c.frames; ++i) {
      world.Step(c.frame);
      const bool now = NetworkTime::CanSent();
      open += now ? 1 : 0;
      twoInARow = twoInARow || (previous && now);
      previous = now;
    }
    EXPECT_GE(open, c.openMin) << c.frame;
    EXPECT_LE(open, c.openMax) << c.frame;
    EXPECT_EQ(twoInARow, c.consecutive) << c.frame;
  }
}

}  // namespace
