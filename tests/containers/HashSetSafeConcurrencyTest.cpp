/*
 * Four threads add their own range of numbers and remove the odd ones again, then the content is
 * checked.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "containers/HashSetSafe.h"

namespace {

using Net::System::HashSetSafe;

TEST(HashSetSafeConcurrencyTest, AddAndRemoveMayRunOnSeveralThreads) {
  HashSetSafe<int> set;
  constexpr int kPerThread = 5000;
  {
    // The inner block ends by joining the threads, so the checks after it read a finished set.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < kPerThread; ++i) {
          // The ranges do not overlap, so each Add must report a new item.
          const int item = t * kPerThread + i;
          ASSERT_TRUE(set.Add(item));
          if (i % 2 == 1) {
            ASSERT_TRUE(set.Remove(item));
          }
        }
      });
  }
  EXPECT_EQ(set.Count(), 4 * kPerThread / 2);
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(set.Contains(t * kPerThread + i), i % 2 == 0);
}

}  // namespace
