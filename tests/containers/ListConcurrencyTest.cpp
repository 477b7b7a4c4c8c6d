/*
 * Races real threads against ListSafe, FastListSafe and ObjectPool and checks that nothing is
 * lost, repeated or shared by two holders. In the list tests one thread at most removes, so an
 * index or count it has read stays usable while others append. Worker lambdas capture locals by
 * reference, and the std::jthread destructor joins, so no worker outlives the data it uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "containers/FastListSafe.h"
#include "containers/ListSafe.h"
#include "containers/ObjectPool.h"

namespace {

using Net::System::FastListSafe;
using Net::System::ListSafe;
using Net::System::ObjectPool;

TEST(ListConcurrencyTest, BatchesTakenWhileAnotherThreadAddsLoseNothing) {
  ListSafe<int> list;
  constexpr int kItems = 50000;
  // Declared after the list, so at scope end the join happens before the list is destroyed.
  std::jthread producer([&] {
    for (int i = 0; i < kItems; ++i) list.Add(i);
  });
  std::vector<int> out;
  while (static_cast<int>(out.size()) < kItems) {
    // The send loop's pattern: plan with the unlocked Count, then take.
    const std::int32_t count = list.Count();
    std::int32_t left = count;
    // Nobody else removes, so count can be too low but never too high. With a count of 1200, two
    // batches of 500 leave 200 for the last take; with exactly 500 the loop is skipped.
    while (left > 500) {
      auto batch = list.GetRemoveRange(0, 500);
      out.insert(out.end(), batch->begin(), batch->end());
      left -= 500;
    }
    auto rest = list.GetRemoveRange(0, left);
    out.insert(out.end(), rest->begin(), rest->end());
  }
  ASSERT_EQ(static_cast<int>(out.size()), kItems);
  // One producer appends in rising order and batches leave from the front, so position i must hold
  // i.
  for (int i = 0; i < kItems; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], i);
}

TEST(ListConcurrencyTest, ConcurrentAddsAreAllKept) {
  FastListSafe<int> list;
  constexpr int kPerThread = 10000;
  std::atomic<bool> done{false};
  {
    std::jthread a([&] {
      for (int i = 0; i < kPerThread; ++i) list.Add(i);
    });
    std::jthread b([&] {
      // The offset keeps the two threads' values apart, so the sorted result must be exactly 0 to
      // 19999.
      for (int i = 0; i < kPerThread; ++i) list.Add(kPerThread + i);
    });
    // A reader on a third thread uses the locked read beside the changes.
    std::jthread reader([&] {
      while (!done.load()) {
        // The list only grows here, so an index below this count stays valid even when the count
        // is outdated.
        const std::int32_t n = list.Count();
        for (std::int32_t i = 0; i < n; i += 97) (void)list.ItemLocked(i);
      }
    });
    a.join();
    b.join();
    // The reader loops until this is set; without it, its join at the end of the block would never
    // return.
    done.store(true);
  }
  ASSERT_EQ(list.Count(), 2 * kPerThread);
  auto items = list.ToArray();
  std::sort(items.begin(), items.end());
  for (int i = 0; i < 2 * kPerThread; ++i) ASSERT_EQ(items[static_cast<std::size_t>(i)], i);
}

TEST(ListConcurrencyTest, SchedulerPatternRemovesWhileOthersAdd) {
  // Any thread adds; one thread walks by index with the locked read and
  // removes what it has handled with the locked swap removal.
  FastListSafe<std::shared_ptr<int>> events;
  constexpr int kPerThread = 5000;
  std::atomic<int> handled{0};
  std::vector<std::jthread> adders;
  for (int t = 0; t < 3; ++t)
    adders.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) events.Add(std::make_shared<int>(i));
    });
  while (handled.load() < 3 * kPerThread) {
    for (std::int32_t i = 0; i < events.Count(); ++i) {
      auto event = events.ItemLocked(i);
      if (event == nullptr) continue;
      // Still the item just read: adders append at the end and no other thread removes.
      events.RemoveAt(i);
      --i;  // the item swapped in from the end waits at i
      handled.fetch_add(1);
    }
  }
  adders.clear();
  EXPECT_EQ(events.Count(), 0);
}

struct Sender {
  std::atomic<int> inFlight{0};
};

TEST(ListConcurrencyTest, ObjectPoolHandsEachObjectToOneTakerAtATime) {
  constexpr int kRounds = 5000;
  std::atomic<int> made{0};
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        auto sender = ObjectPool<Sender>::Take([&](const auto&) { made.fetch_add(1); });
        // fetch_add returns the earlier value, so anything but 0 means another thread holds the
        // same sender.
        ASSERT_EQ(sender->inFlight.fetch_add(1), 0);
        // Must come before Push, or the next taker could still see 1.
        sender->inFlight.fetch_sub(1);
        ObjectPool<Sender>::Push(sender);
      }
    });
  threads.clear();
  // Four threads hold one sender apiece, so a fifth is never needed if returned ones are reused.
  EXPECT_LE(made.load(), 4);
  EXPECT_EQ(ObjectPool<Sender>::STACK().Count(), made.load());
}

}  // namespace
