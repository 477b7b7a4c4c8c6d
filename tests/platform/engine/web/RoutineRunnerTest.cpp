/*
 * Tests coroutines that a RoutineRunner resumes from the player loop. StartCoroutine runs a
 * routine up to its first co_yield at once; each later step comes in a frame, when the yielded
 * wait has ended. Frame moves the clock and runs the loop, so the tests choose exactly how much
 * time passes. The clock is global, so the fixture resets it before and after each test.
 */
#include "platform/engine/RoutineRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/LogCapture.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"

namespace {

using namespace VentorEngine;

class RoutineRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
  // One engine frame `dt` seconds after the last.
  static void Frame(double dt = 0.1) {
    // The clock moves first, so that waits tested in this frame see the new time.
    Time::Step(dt);
    PlayerLoop::RunFrame();
  }
};

// The routine keeps a reference to log across its pauses, so the caller's list has to outlive it.
Routine Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_yield nullptr;
  log.push_back("second");
  co_yield WaitForSeconds(1.0);
  log.push_back("after 1s");
}

TEST_F(RoutineRunnerTest, FirstStepRunsAtOnceThenOneStepPerFrameAsWaitsEnd) {
  std::vector<std::string> log;
  RoutineRunner runner;
  EXPECT_NE(runner.StartCoroutine(Steps(log)), 0u);
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  // Resumes the routine at 0.25 s, where its one-second wait begins. Three more frames reach 1.0
  // s, still too early, and the fourth reaches 1.25 s and ends the wait. Steps of 0.25 add up
  // without rounding error.
  Frame(0.25);
  EXPECT_EQ(log.back(), "second");
  for (int i = 0; i < 3; ++i) Frame(0.25);  // 0.75 s of game time after the wait began
  EXPECT_EQ(log.back(), "second");
  Frame(0.25);
  EXPECT_EQ(log.back(), "after 1s");
  EXPECT_EQ(runner.Count(), 0);
}

Routine WaitGame(bool& done, double seconds) {
  co_yield WaitForSeconds(seconds);
  done = true;
}

Routine WaitReal(bool& done, double seconds) {
  co_yield WaitForSecondsRealtime(seconds);
  done = true;
}

TEST_F(RoutineRunnerTest, GameTimeWaitsStopWhilePausedRealtimeWaitsDoNot) {
  bool game = false, real = false;
  RoutineRunner runner;
  runner.StartCoroutine(WaitGame(game, 2));
  runner.StartCoroutine(WaitReal(real, 2));
  Time::timeScale(0);
  // 30 frames of 0.1 s make 3 s of real time, enough for the 2 s realtime wait, while game time
  // stands still at scale 0.
  for (int i = 0; i < 30; ++i) Frame(0.1);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::timeScale(1);
  Frame(2.0);
  EXPECT_TRUE(game);
}

Routine Throws(int& steps) {
  ++steps;
  co_yield nullptr;
  throw std::runtime_error("boom");
}

// Never ends by itself: it runs until it is stopped or its runner is destroyed.
Routine Counts(int& steps) {
  for (;;) {
    ++steps;
    co_yield nullptr;
  }
}

TEST_F(RoutineRunnerTest, AFailingRoutineIsLoggedAndEndsWhileOthersGoOn) {
  LogCapture capture;
  int failing = 0, counting = 0;
  RoutineRunner runner;
  runner.StartCoroutine(Throws(failing));
  auto handle = runner.StartCoroutine(Counts(counting));
  Frame();
  Frame();
  EXPECT_EQ(failing, 1);
  // One step at the start and one in each of two frames. The other routine threw when it was
  // resumed, so its count stays at 1.
  EXPECT_EQ(counting, 3);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "boom") ||
              capture.Contains(LogType::Error, "boom"));
  runner.StopCoroutine(handle);
  Frame();
  EXPECT_EQ(counting, 3);
  EXPECT_EQ(runner.Count(), 0);
}

Routine Spawner(RoutineRunner& runner, std::vector<std::string>& log) {
  log.push_back("parent");
  co_yield nullptr;
  // The lambda captures nothing and takes the list as a parameter on purpose: captures would live
  // in the temporary lambda object, which is gone when the routine resumes, while parameters are
  // kept with the coroutine.
  runner.StartCoroutine([](std::vector<std::string>& l) -> Routine {
    l.push_back("child first");
    co_yield nullptr;
    l.push_back("child second");
  }(log));
  log.push_back("parent after spawn");
  co_yield nullptr;
  // The running routine is not cut off here: it goes on to its next co_yield, logs "parent stopped
  // all" and is never resumed.
  runner.StopAllCoroutines();  // stops itself too
  log.push_back("parent stopped all");
  co_yield nullptr;
  log.push_back("never");
}

TEST_F(RoutineRunnerTest, RoutinesStartAndStopRoutinesWhileRunning) {
  std::vector<std::string> log;
  RoutineRunner runner;
  runner.StartCoroutine(Spawner(runner, log));
  Frame();
  // A routine started inside a frame takes its first step at once but not its second in that same
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child first", "parent after spawn"}));
  Frame();  // parent stops everything before the child's second step
  Frame();
  EXPECT_EQ(log.back(), "parent stopped all");
  EXPECT_EQ(runner.Count(), 0);
}

TEST_F(RoutineRunnerTest, DestroyedRunnerEndsItsRoutines) {
  int steps = 0;
  {
    RoutineRunner runner;
    runner.StartCoroutine(Counts(steps));
  }
  // The destroyed runner must have left nothing in the loop, so steps stays at 1.
  Frame();
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineRunnerTest, WaitUntilIsTestedOncePerFrame) {
  int polls = 0;
  bool ready = false, done = false;
  RoutineRunner runner;
  runner.StartCoroutine([](int& p, bool& r, bool& d) -> Routine {
    co_yield WaitUntil([&] {
      ++p;
      return r;
    });
    d = true;
  }(polls, ready, done));
  Frame();
  Frame();
  // Starting the routine does not test the condition; each of the two frames tests it once.
  EXPECT_EQ(polls, 2);
  ready = true;
  Frame();
  EXPECT_TRUE(done);
}

}  // namespace
