#include "platform/runtime/Event.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(EventConcurrencyTest, SubscriptionFromManyThreadsLosesNothing) {
  Net::Rt::Event<int> event;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  std::atomic<long> sum{0};
  std::vector<std::thread> threads;
  std::vector<std::vector<Net::Rt::Event<int>::Token>> tokens(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        tokens[t].push_back(event.Add([&sum](int v) { sum.fetch_add(v); }));
      // Take half away again while the others are still adding.
      for (int i = 0; i < kPerThread / 2; ++i) EXPECT_TRUE(event.Remove(tokens[t][i]));
    });
  }
  // Invocations meanwhile walk whole snapshots.
  std::thread invoker([&] {
    for (int i = 0; i < 50; ++i) event.Invoke(0);
  });
  for (auto& th : threads) th.join();
  invoker.join();
  EXPECT_EQ(event.Count(), kThreads * kPerThread / 2);
  event.Invoke(1);
  EXPECT_EQ(sum.load(), kThreads * kPerThread / 2);
}

}  // namespace
