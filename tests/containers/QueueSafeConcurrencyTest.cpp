/*
 * Runs QueueSafe under real threads and checks what may be observed while items are moving. Items
 * carry a producer number and a running sequence, which lets the checks tell lost, repeated and
 * reordered items apart. The first tests mix several producers and consumers and examine the
 * results after all threads have joined. The others check ordering between two producers,
 * snapshots taken during traffic, and a consumer that relies on Count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "containers/QueueSafe.h"

namespace {

using Net::System::QueueSafe;

// The defaults of -1 match no produced item, so a default item handed out as a real one fails the
// range check.
struct Item {
  std::int32_t producer = -1;
  std::int32_t sequence = -1;
};

constexpr int kPerProducer = 20000;

// Producers and consumers run at once; every item arrives exactly once and,
// as one consumer sees them, each producer's items keep their order.
void RunMixed(int producers, int consumers) {
  QueueSafe<Item> queue;
  std::atomic<int> received{0};
  const int total = producers * kPerProducer;
  // Sized before the threads start, and each consumer appends only to its own list, so the lists
  // need no lock.
  std::vector<std::vector<Item>> got(static_cast<std::size_t>(consumers));
  std::vector<std::jthread> threads;
  for (int c = 0; c < consumers; ++c) {
    threads.emplace_back([&, c] {
      Item item;
      // An empty queue does not mean the end, since producers may still be running. Consumers stop
      // on the shared count, which for 4 producers is 80000.
      while (received.load() < total) {
        if (queue.TryDequeue(item)) {
          got[static_cast<std::size_t>(c)].push_back(item);
          received.fetch_add(1);
        } else {
          std::this_thread::yield();
        }
      }
    });
  }
  for (int p = 0; p < producers; ++p) {
    threads.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) queue.Enqueue(Item{p, i});
    });
  }
  // The lists in got may be read only after this, when no consumer can still be writing to them.
  threads.clear();  // joins

  std::vector<std::vector<char>> seen(static_cast<std::size_t>(producers),
                                      std::vector<char>(kPerProducer, 0));
  for (const auto& list : got) {
    std::vector<int> last(static_cast<std::size_t>(producers), -1);
    for (const Item& item : list) {
      ASSERT_GE(item.producer, 0);
      ASSERT_LT(item.producer, producers);
      auto& mark =
          seen[static_cast<std::size_t>(item.producer)][static_cast<std::size_t>(item.sequence)];
      ASSERT_EQ(mark, 0) << "item taken twice";
      mark = 1;
      // Sequences must rise but may skip, because other consumers take the items in between.
      ASSERT_GT(item.sequence, last[static_cast<std::size_t>(item.producer)]) << "order broken";
      last[static_cast<std::size_t>(item.producer)] = item.sequence;
    }
  }
  for (const auto& marks : seen)
    for (char m : marks) ASSERT_EQ(m, 1) << "item lost";
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(queue.Count(), 0);
  // A poll of the idle queue gives back blocks set aside while others held
  // them: only the current block (and one just linked) stay.
  Item none;
  EXPECT_FALSE(queue.TryDequeue(none));
  EXPECT_LE(queue.LiveSegmentCount(), 2);
}

TEST(QueueSafeConcurrencyTest, ManyProducersOneConsumer) { RunMixed(4, 1); }

TEST(QueueSafeConcurrencyTest, ManyProducersManyConsumers) { RunMixed(4, 4); }

TEST(QueueSafeConcurrencyTest, AnItemEnqueuedAfterAnObservedEnqueueComesOutAfterIt) {
  QueueSafe<Item> queue;
  constexpr int kPairs = 20000;
  // Starting at -1 keeps the second thread waiting until item 0 has really been enqueued.
  std::atomic<int> published{-1};
  // Declared after the queue and the counter, so both threads are joined before those are
  // destroyed, even when an assertion leaves the test early.
  std::jthread first([&] {
    for (int i = 0; i < kPairs; ++i) {
      queue.Enqueue(Item{0, i});
      // The release store comes after Enqueue and pairs with the acquire load in the other thread.
      // Swapping the two lines would let the second thread see i before item i is in the queue.
      published.store(i, std::memory_order_release);
    }
  });
  std::jthread second([&] {
    for (int i = 0; i < kPairs; ++i) {
      while (published.load(std::memory_order_acquire) < i) std::this_thread::yield();
      queue.Enqueue(Item{1, i});
    }
  });
  int lastFirst = -1;
  int received = 0;
  Item item;
  while (received < 2 * kPairs) {
    if (!queue.TryDequeue(item)) continue;
    ++received;
    if (item.producer == 0) {
      ASSERT_EQ(item.sequence, lastFirst + 1);
      lastFirst = item.sequence;
    } else {
      // When {1, 5} comes out, {0, 5} must already have been taken, so lastFirst is at least 5.
      ASSERT_GE(lastFirst, item.sequence) << "second thread's item overtook the one it observed";
    }
  }
}

TEST(QueueSafeConcurrencyTest, SnapshotsStayConsistentWhileItemsMove) {
  QueueSafe<std::shared_ptr<Item>> queue;
  constexpr int kItems = 20000;
  std::atomic<bool> done{false};
  std::jthread producer([&] {
    for (int i = 0; i < kItems; ++i) queue.Enqueue(std::make_shared<Item>(Item{0, i}));
  });
  std::jthread consumer([&] {
    int taken = 0;
    std::shared_ptr<Item> item;
    while (taken < kItems)
      if (queue.TryDequeue(item)) ++taken;
    done.store(true);
  });
  int snapshots = 0;
  while (!done.load()) {
    // Each snapshot is a run of consecutive items, oldest first.
    const auto items = queue.ToArray();
    for (std::size_t i = 1; i < items.size(); ++i)
      ASSERT_EQ(items[i]->sequence, items[i - 1]->sequence + 1);
    int previous = -1;
    // The loop takes a snapshot of its own, which may start later than the array above.
    for (const auto& item : queue) {
      ASSERT_NE(item, nullptr);
      // The first item of a snapshot may have any sequence, since the consumer has already taken
      // an unknown number.
      if (previous >= 0) {
        ASSERT_EQ(item->sequence, previous + 1);
      }
      previous = item->sequence;
    }
    std::shared_ptr<Item> peeked;
    if (queue.TryPeek(peeked)) {
      ASSERT_NE(peeked, nullptr);
    }
    const std::int32_t count = queue.Count();
    ASSERT_GE(count, 0);
    ASSERT_LE(count, kItems);
    ++snapshots;
  }
  EXPECT_GT(snapshots, 0);
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(QueueSafeConcurrencyTest, ConsumersThatReadCountFirstLeaveLaterArrivals) {
  // The network tick's pattern: read Count, then take exactly that many.
  QueueSafe<Item> queue;
  constexpr int kItems = 30000;
  std::jthread producer([&] {
    for (int i = 0; i < kItems; ++i) queue.Enqueue(Item{0, i});
  });
  int next = 0;
  Item item;
  while (next < kItems) {
    // This thread is the sole consumer, so the queue cannot shrink below n before the loop has
    // taken n items.
    const std::int32_t n = queue.Count();
    for (std::int32_t i = 0; i < n; ++i) {
      // A counted slot may still be unwritten: TryDequeue waits for it.
      ASSERT_TRUE(queue.TryDequeue(item));
      ASSERT_EQ(item.sequence, next);
      ++next;
    }
  }
}

}  // namespace
