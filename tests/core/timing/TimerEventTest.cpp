/*
 * Checks the scheduler by driving it by hand: a test adds events, moves the clock with UpdateEvent
 * or UpdateEventFixed, then reads run counts and event fields. UpdateEvent adds the given
 * milliseconds and runs what is due, while UpdateEventFixed takes a tick count and paces the clock
 * to a frame interval, catching up when a second ends. Synchronous callbacks run inside the pass,
 * so their effect shows when it returns; asynchronous ones run on a pool and need PassUntil to
 * keep passing until they are done.
 */
#include "core/timing/TimerEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/support/LogRecorder.h"
#include "platform/runtime/DebugCheck.h"
#include "support/WaitUntil.h"

namespace {

using Net::Event::TimerEvent;
using Net::Test::LogRecorder;

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// Runs passes until the condition holds or ten seconds pass.
template <typename Condition>
bool PassUntil(TimerEvent& timer, Condition done) {
  // Passes of 0 ms leave the clock alone but still queue due events and unlink finished ones,
  // which pool events need to make progress.
  return Net::Test::WaitUntil(done, [&] { timer.UpdateEvent(0); });
}

TEST(TimerEventTest, IdsStartAt1001) {
  TimerEvent timer;
  EXPECT_EQ(timer.AddEvent(1.0f, [] {}), 1001);
  EXPECT_EQ(timer.AddEvent("named", 5, [] { return true; }), 1002);
  TimerEvent other;
  EXPECT_EQ(other.AddEvent(1.0f, [] {}), 1001);
}

TEST(TimerEventTest, OneShotRunsOnTheNextPassAndIsUnlinked) {
  TimerEvent timer;
  int runs = 0;
  timer.AddEvent(0.0f, [&] { ++runs; });
  timer.UpdateEvent(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(timer.Count(), 0);
  timer.UpdateEvent(0);
  EXPECT_EQ(runs, 1);
}

TEST(TimerEventTest, RemovedEventNeverRunsAndLeavesAtTheNextPass) {
  TimerEvent timer;
  int runs = 0;
  int id = timer.AddEvent(0.0f, [&] { ++runs; });
  timer.RemoveEvent(id);
  EXPECT_EQ(timer.Count(), 1);  // still listed until a pass
  timer.UpdateEvent(0);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(timer.Count(), 0);
  timer.RemoveEvent(4242);  // unknown id: nothing
  EXPECT_EQ(timer.GetEvent(4242), nullptr);
}

TEST(TimerEventTest, CountedEventsRunTheirCount) {
  struct Case {
    std::int32_t invokeNum;
    int expectedRuns;  // over 10 passes of 100 ms
    bool listedAfter;
  };
  // Of these only -1 repeats without end, giving one run in each of the 10 passes. A count of 0 or
  // -2 still gives one run, and 3 runs at 100, 200 and 300 ms before the event leaves the list.
  const Case cases[] = {
      {3, 3, false}, {1, 1, false}, {0, 1, false}, {-2, 1, false}, {-1, 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.invokeNum);
    TimerEvent timer;
    std::vector<std::uint64_t> runsAt;
    timer.AddEvent(
        0.1f, c.invokeNum,
        [&](const Net::Rt::Object& o) {
          EXPECT_EQ(o.As<int>(), 9);
          runsAt.push_back(timer.time);
        },
        Net::Rt::Object(9));
    for (int i = 0; i < 10; ++i) timer.UpdateEvent(100);
    EXPECT_EQ(static_cast<int>(runsAt.size()), c.expectedRuns);
    for (size_t i = 0; i < runsAt.size(); ++i) EXPECT_EQ(runsAt[i], 100 * (i + 1));
    EXPECT_EQ(timer.Count(), c.listedAfter ? 1 : 0);
  }
}

TEST(TimerEventTest, PredicateRepeatsWhileTrueAndEndsAtTheFirstFalse) {
  TimerEvent timer;
  int runs = 0;
  timer.AddEvent("loop", 10, [&] { return ++runs < 3; });
  for (int i = 0; i < 10; ++i) timer.UpdateEvent(10);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(timer.Count(), 0);

  int once = 0;
  timer.AddEvent(0.0f, [&] {
    ++once;
    return false;
  });
  timer.UpdateEvent(0);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(timer.Count(), 0);  // unlinked in the same pass
}

TEST(TimerEventTest, ObjectPredicateGetsItsArgument) {
  TimerEvent timer;
  std::string seen;
  timer.AddEvent(
      0.0f,
      [&](const Net::Rt::Object& o) {
        seen += o.As<std::string>();
        return seen.size() < 2;
      },
      Net::Rt::Object(std::string("x")));
  for (int i = 0; i < 5; ++i) timer.UpdateEvent(0);
  EXPECT_EQ(seen, "xx");
  EXPECT_EQ(timer.Count(), 0);
}

TEST(TimerEventTest, AddFormsSetDueTimeAndPeriod) {
  TimerEvent timer;
  timer.time = 500;
  auto at = [&](int id) { return timer.GetEvent(id); };
  int oneShot = timer.AddEvent(1.5f, [] {});
  int counted = timer.AddEvent(0.25f, 4, [](const Net::Rt::Object&) {}, {});
  int floatNamed = timer.AddEvent("f", 2.0f, [] { return true; });
  int intNamed = timer.AddEvent("CheckOnLinePlayers", 600000, [] { return true; });
  int unnamed = timer.AddEvent(0.0f, [] { return true; });
  struct Case {
    int id;
    std::uint64_t time, timeMax;
    std::int32_t invokeNum;
    const char* name;
  };
  // With the clock at 500, 1.5 s is due at 500 + 1500 = 2000 and 0.25 s at 750. A one-shot keeps a
  // period of 0; a repeating event keeps its delay as the period.
  const Case cases[] = {{oneShot, 2000, 0, 0, ""},
                        {counted, 750, 250, 4, ""},
                        {floatNamed, 2500, 2000, 0, "f"},
                        {intNamed, 600500, 600000, 0, "CheckOnLinePlayers"},
                        {unnamed, 500, 0, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto event = at(c.id);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->time, c.time);
    EXPECT_EQ(event->timeMax, c.timeMax);
    EXPECT_EQ(event->invokeNum, c.invokeNum);
    EXPECT_EQ(event->ToString(), c.name);
  }
}

TEST(TimerEventTest, FloatDueTimesLandOnACoarserGridPast2To24Milliseconds) {
  TimerEvent timer;
  // A float has 24 significant bits, so 16,777,217 lies halfway between two of them and the tie
  // goes to the even 16,777,216: the event is due one millisecond before now. The clock gets this
  // far after about 4.7 hours.
  timer.time = (1u << 24) + 1;
  // 2^24 + 1 is not a single-precision value: the sum rounds to 2^24.
  EXPECT_EQ(timer.GetEvent(timer.AddEvent(0.0f, [] {}))->time, 1u << 24);
  // The millisecond form stays exact.
  EXPECT_EQ(timer.GetEvent(timer.AddEvent("exact", 0, [] { return true; }))->time, (1u << 24) + 1);
}

TEST(TimerEventTest, ResetTimeIntervalMovesTheNextRun) {
  TimerEvent timer;
  int runs = 0;
  int id = timer.AddEvent("beat", 1000, [&] {
    ++runs;
    return true;
  });
  timer.UpdateEvent(100);
  // The new due time counts from the clock, not from when the event was added: 100 + 50 = 150, in
  // place of 1000.
  timer.ResetTimeInterval(id, 50);
  EXPECT_EQ(timer.GetEvent(id)->timeMax, 50u);
  EXPECT_EQ(timer.GetEvent(id)->time, 150u);
  timer.UpdateEvent(50);
  EXPECT_EQ(runs, 1);
}

class PacingTest : public ::testing::Test {
 protected:
  // A scheduler whose second starts at tick 10,000.
  void SetUp() override {
    // Set by hand, so that the pacing does not depend on the machine's tick count.
    timer_.frame = 0;
    timer_.startTick = 10000;
    timer_.nextTick = 11000;
  }
  TimerEvent timer_;
};

TEST_F(PacingTest, SixtyFramesASecondCatchUpOnceAtTheSecondsEnd) {
  int runs = 0;
  timer_.AddEvent("tenth", 100, [&] {
    ++runs;
    return true;
  });
  // The last of these calls comes at 10,944. Each one is due but moves the clock by the 1 ms
  // interval alone, so 60 calls give 60 ms and the event due at 100 has to wait.
  for (std::uint32_t k = 0; k < 60; ++k) timer_.UpdateEventFixed(10000 + k * 16, 1, false);
  EXPECT_EQ(timer_.time, 60u);
  EXPECT_EQ(runs, 0);
  timer_.UpdateEventFixed(11000, 1, false);
  EXPECT_EQ(timer_.time, 1000u);  // one pass of 940 ms
  EXPECT_EQ(runs, 1);             // not nine: missed runs are not made up
  // The next run is counted from the clock after the catch-up, 1000 + 100, and not from the missed
  // due time of 100.
  EXPECT_EQ(timer_.GetEvent(1001)->time, 1100u);
  EXPECT_EQ(timer_.startTick, 11000u);
  EXPECT_EQ(timer_.nextTick, 12000u);
  EXPECT_EQ(timer_.frame, 0u);
}

TEST_F(PacingTest, IntervalThreeGains999MillisecondsASecond) {
  // A driver that keeps up: every frame on time.
  for (std::uint32_t k = 0; k < 334; ++k) timer_.UpdateEventFixed(10000 + k * 3, 3, false);
  // A second holds 1000 / 3 = 333 whole frames, or 999 ms. The 334th call, at 10,999, finds them
  // used up and adds nothing.
  EXPECT_EQ(timer_.frame, 333u);
  EXPECT_EQ(timer_.time, 999u);
  timer_.UpdateEventFixed(11000, 3, false);
  EXPECT_EQ(timer_.time, 999u);  // nothing to catch up
  // One that falls behind catches up to the same 999.
  for (std::uint32_t k = 0; k < 10; ++k) timer_.UpdateEventFixed(11000 + k * 90, 3, false);
  // The ten late frames gave 30 ms, so the end of the second adds 969.
  timer_.UpdateEventFixed(12000, 3, false);
  EXPECT_EQ(timer_.time, 1998u);
}

TEST_F(PacingTest, AheadOfPaceRunsWhatIsDueWithoutMovingTheClock) {
  int runs = 0;
  timer_.AddEvent(0.0f, [&] { ++runs; });
  timer_.UpdateEventFixed(10000, 10, false);  // frame 0 at once
  EXPECT_EQ(timer_.time, 10u);
  timer_.AddEvent(0.0f, [&] { ++runs; });
  timer_.UpdateEventFixed(10005, 10, false);  // 5 ms in: ahead of the 10 ms frame
  EXPECT_EQ(timer_.time, 10u);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(timer_.frame, 1u);
}

TEST_F(PacingTest, TheLastSecondBeforeTheCounterWrapsEndsAtItsLargestValue) {
  timer_.UpdateEventFixed(11000, 1, false);
  timer_.nextTick = kMax - 1000;
  timer_.UpdateEventFixed(kMax - 1000, 1, false);
  EXPECT_EQ(timer_.nextTick, kMax);
  // After the wrap, a call ahead of pace notices the counter went back...
  timer_.frame = 1000;
  timer_.UpdateEventFixed(5, 1, false);
  // Had the end stayed at kMax, the small ticks after the wrap would not reach it for about 49
  // days.
  EXPECT_EQ(timer_.nextTick, 5u);
  // ...and the next call starts a new second.
  timer_.UpdateEventFixed(6, 1, false);
  EXPECT_EQ(timer_.startTick, 6u);
  EXPECT_EQ(timer_.nextTick, 1006u);
  EXPECT_EQ(timer_.frame, 0u);
}

TEST_F(PacingTest, IntervalZeroNeverMovesTheClock) {
  int runs = 0;
  timer_.AddEvent(0.0f, [&] { ++runs; });
  for (std::uint32_t k = 0; k < 5; ++k) timer_.UpdateEventFixed(10000 + k, 0, false);
  timer_.UpdateEventFixed(11000, 0, false);
  EXPECT_EQ(timer_.time, 0u);
  EXPECT_EQ(runs, 1);
}

TEST(TimerEventTest, FailingSynchronousEventIsLoggedOnEveryPassAndStays) {
  LogRecorder recorder;
  TimerEvent timer;
  // A throw leaves the event due at 0, so it is tried and logged again in the passes at 5, 10 and
  // 15 ms.
  int id = timer.AddEvent(0.0f, []() -> bool { throw std::runtime_error("tick failed"); });
  for (int i = 0; i < 3; ++i) timer.UpdateEvent(5);
  EXPECT_EQ(recorder.CountStartingWith("计时器异常:"), 3);
  EXPECT_NE(recorder.Texts().at(0).find("tick failed"), std::string::npos);
  ASSERT_NE(timer.GetEvent(id), nullptr);
  EXPECT_EQ(timer.GetEvent(id)->time, 0u);  // due time untouched
}

TEST(TimerEventTest, RepeatingEventRunsAtMostOncePerPass) {
  TimerEvent timer;
  int runs = 0;
  // A period of 0 makes the event due again as soon as it has run, so the pass must go on without
  // looking at it twice.
  timer.AddEvent("every pass", 0, [&] {
    ++runs;
    return true;
  });
  timer.UpdateEvent(1000);
  EXPECT_EQ(runs, 1);
}

// A gate that pool runs wait at until the test opens it.
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    // The condition covers stray wake-ups and a gate that is already open.
    cv_.wait(lock, [&] { return open_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    // Never set back, so runs that come later pass straight through.
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

TEST(TimerEventTest, AsyncEventIsNotQueuedAgainWhileItsRunIsGoing) {
  TimerEvent timer;
  Gate gate;
  std::atomic<int> started{0};
  std::atomic<bool> onPool{false};
  const auto self = std::this_thread::get_id();
  int id = timer.AddEvent(
      "async", 0,
      [&] {
        onPool = std::this_thread::get_id() != self;
        ++started;
        gate.Wait();
        return started < 2;
      },
      true);
  ASSERT_TRUE(PassUntil(timer, [&] { return started == 1; }));
  // The event is due in all 50 passes; what holds it back is complete, which is false until the
  // run returns.
  for (int i = 0; i < 50; ++i) timer.UpdateEvent(1);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(timer.GetEvent(id)->complete);
  // The first run now returns true, since started is 1, and the event is queued once more. The
  // second finds the gate open, returns false and ends it.
  gate.Open();
  ASSERT_TRUE(PassUntil(timer, [&] { return timer.Count() == 0; }));
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(onPool);
}

TEST(TimerEventTest, AsyncCountedEventRunsItsCount) {
  TimerEvent timer;
  std::atomic<int> runs{0};
  timer.AddEvent(
      0.0f, 2, [&](const Net::Rt::Object&) { ++runs; }, {}, true);
  ASSERT_TRUE(PassUntil(timer, [&] { return timer.Count() == 0; }));
  EXPECT_EQ(runs, 2);
}

TEST(TimerEventTest, FailingPoolRunIsLoggedAndRetried) {
  LogRecorder recorder;
  TimerEvent timer;
  std::atomic<int> runs{0};
  timer.AddEvent(
      0.0f,
      [&] {
        // The failed run does not use up the one-shot: it stays listed, and the second run, which
        // does not throw, completes it.
        if (++runs == 1) throw std::runtime_error("pool failed");
      },
      true);
  ASSERT_TRUE(PassUntil(timer, [&] { return timer.Count() == 0; }));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(recorder.CountStartingWith("计时器异常:"), 1);
}

TEST(TimerEventTest, ResetEventsLetsARunningAsyncEventBeQueuedAgain) {
  TimerEvent timer;
  Gate gate;
  std::atomic<int> started{0};
  timer.AddEvent(
      "async", 0,
      [&] {
        ++started;
        gate.Wait();
        return true;
      },
      true);
  ASSERT_TRUE(PassUntil(timer, [&] { return started == 1; }));
  timer.ResetEvents();
  // Both runs are held at the gate, so a count of 2 means that the second was queued while the
  // first was still going.
  ASSERT_TRUE(PassUntil(timer, [&] { return started == 2; }));
  int id = 1001;
  timer.RemoveEvent(id);
  gate.Open();
}

// The driving pass belongs to one thread at a time: a second thread that
// drives while a pass runs stops the process in debug builds.
TEST(TimerEventTest, ASecondDriverDuringAPassFailsTheDebugCheck) {
  if (!Net::Rt::kDebugChecks) GTEST_SKIP() << "debug checks are compiled out in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TimerEvent timer;
  // The join keeps the outer pass open while the second thread starts its own, so the two surely
  // overlap.
  timer.AddEvent(0.0f, [&] { std::thread([&] { timer.UpdateEvent(0); }).join(); });
  EXPECT_DEATH(timer.UpdateEvent(17), "NET_DCHECK failed: one thread at a time drives this");
}

}  // namespace
