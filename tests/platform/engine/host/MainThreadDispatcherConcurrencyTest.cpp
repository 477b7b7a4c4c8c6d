/*
 * Stress test for a dispatcher whose owner pumps while six threads each post 500 callbacks and
 * send 500 more, which makes 3000 of each kind. The counters are atomic because several threads
 * may touch them.
 */
#include "platform/engine/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using VentorEngine::MainThreadDispatcher;

// Many threads send and post to the owner while it pumps: every callback runs
// once, on the owner thread.
TEST(MainThreadDispatcherConcurrencyTest, SendersAndPostersMeetThePump) {
  MainThreadDispatcher dispatcher;
  constexpr int kThreads = 6;
  constexpr int kEach = 500;
  std::atomic<int> sent{0}, posted{0}, wrongThread{0}, finished{0};
  const auto owner = std::this_thread::get_id();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        dispatcher.Post([&] {
          if (std::this_thread::get_id() != owner) ++wrongThread;
          ++posted;
        });
        dispatcher.Send([&] {
          if (std::this_thread::get_id() != owner) ++wrongThread;
          ++sent;
        });
      }
      // Raised after the thread's last Send has returned. The owner has to keep pumping until
      // then, since joining a thread still blocked in Send would hang both.
      ++finished;
    });
  while (finished < kThreads) dispatcher.Pump();
  for (auto& thread : threads) thread.join();
  // Runs whatever is still queued before the totals are compared.
  dispatcher.Pump();
  EXPECT_EQ(sent, kThreads * kEach);
  EXPECT_EQ(posted, kThreads * kEach);
  EXPECT_EQ(wrongThread, 0);
}

}  // namespace
