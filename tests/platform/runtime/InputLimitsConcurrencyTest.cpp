/*
 * Runs the process-wide input limits and the per-thread depth count under several threads. In the
 * first test three writers keep replacing the limits while three readers check that each copy they
 * take belongs to one single write. In the second, four threads open nested levels at once under a
 * shared limit, and each must be refused at its own fifth level.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using Net::Rt::InputLimits;

// Limits whose fields all derive from one number, so a torn snapshot shows.
InputLimits Numbered(std::int32_t n) {
  // For n = 4 the fields are 4, 12, 20 and 28; a mix of two writes breaks these ratios.
  InputLimits limits;
  limits.MaxDepth = n;
  limits.MaxElements = std::int64_t{n} * 3;
  limits.MaxTextBytes = std::int64_t{n} * 5;
  limits.MaxInflatedBytes = std::int64_t{n} * 7;
  return limits;
}

TEST(InputLimitsConcurrencyTest, SnapshotsAreNeverTornWhileThreadsSetLimits) {
  // Starts from the defaults and puts the earlier limits back at the end, whatever the writers
  // leave behind.
  const InputLimits::Scope restore(InputLimits{});
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::atomic<std::int64_t> reads{0};
  // Writers start once every reader is reading, so the two always overlap
  // however the threads are scheduled on a loaded machine.
  std::atomic<int> readersIn{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < 3; ++w)
    threads.emplace_back([&, w] {
      while (readersIn.load() < 3) std::this_thread::yield();
      // Gives each writer and round its own number, from 4 up to 6003, so no two writes look
      // alike.
      for (std::int32_t i = 1; i <= 2000; ++i) InputLimits::SetCurrent(Numbered(i * 3 + w + 1));
    });
  for (int r = 0; r < 3; ++r)
    threads.emplace_back([&] {
      readersIn.fetch_add(1);
      while (!stop.load()) {
        // All fields are compared within this one copy; separate calls to Current could rightly
        // see different writes.
        const InputLimits l = InputLimits::Current();
        const std::int64_t n = l.MaxDepth;
        // The defaults have depth 64 and do not follow the ratios, so that depth is left out of
        // the check.
        if (n != 64 &&
            (l.MaxElements != n * 3 || l.MaxTextBytes != n * 5 || l.MaxInflatedBytes != n * 7))
          torn.fetch_add(1);
        reads.fetch_add(1);
      }
    });
  // The writers are the first three threads; the readers are told to stop only after these end, so
  // reading spans all the writing.
  for (int w = 0; w < 3; ++w) threads[static_cast<std::size_t>(w)].join();
  stop = true;
  for (std::size_t t = 3; t < threads.size(); ++t) threads[t].join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_GT(reads.load(), 0);
  // The last writer's limits stand.
  const std::int32_t last = InputLimits::Current().MaxDepth;
  EXPECT_EQ(InputLimits::Current().MaxInflatedBytes, std::int64_t{last} * 7);
}

TEST(InputLimitsConcurrencyTest, EachThreadCountsItsOwnDepth) {
  InputLimits limits;
  limits.MaxDepth = 5;
  const InputLimits::Scope lowered(limits);
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        // The sixth slot is one more than the limit, so each round has exactly one refusal. The
        // slots close their levels when the round ends, and the next round starts from depth 0.
        std::optional<Net::Rt::DepthGuard> levels[6];
        for (auto& level : levels) {
          try {
            level.emplace("too deep");
          } catch (const Net::Rt::InvalidOperationException&) {
            if (Net::Rt::DepthGuard::Depth() == 5) refused.fetch_add(1);
          }
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(refused.load(), 4 * 200);
  // The main thread opened no level itself, and those of the others do not show here.
  EXPECT_EQ(Net::Rt::DepthGuard::Depth(), 0);
}

}  // namespace
