/*
 * Stresses one scheduler from four adding threads while a fifth runs its passes, with callbacks
 * both on the driver and on the pool. Each adder makes 2000 one-shots, so 8000 runs must be
 * counted in the end.
 */
#include "core/timing/TimerEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Net::Event::TimerEvent;

// One driver runs passes while other threads add, look up and remove events;
// every one-shot runs exactly once and every removal takes effect.
TEST(TimerEventConcurrencyTest, AddingAndRemovingWhileTheDriverRuns) {
  TimerEvent timer;
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  std::atomic<int> oneShots{0};
  std::atomic<int> asyncRuns{0};
  std::atomic<bool> adding{true};
  std::thread driver([&] {
    while (adding || timer.Count() > 0) timer.UpdateEvent(1);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        timer.AddEvent(
            0.0f, [&] { ++oneShots; }, (i % 4) == 0);
        int endless = timer.AddEvent(
            "endless", 0,
            [&] {
              ++asyncRuns;
              return true;
            },
            (i + t) % 2 == 0);
        if (auto event = timer.GetEvent(endless)) event->timeMax = 2;
        timer.RemoveEvent(endless);
        // The id was removed just above and the driver may have unlinked it by now; a reset must
        // cope with both.
        if (i % 100 == 0) timer.ResetTimeInterval(endless, 1);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Cleared only after the adders are joined, so the driver cannot quit while events may still be
  // added.
  adding = false;
  driver.join();
  EXPECT_EQ(oneShots, kThreads * kEach);
  EXPECT_EQ(timer.Count(), 0);
}

}  // namespace
