/*
 * Four threads borrow and return objects of one pool, releasing it now and then, while each object
 * counts its holders to show whether two threads ever had it at once.
 */
#include "launcher/ClassObjectPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Item {
  std::atomic<int> owners{0};
};

TEST(ClassObjectPoolConcurrencyTest, ObjectsHaveOneOwnerAtATime) {
  Main::ClassObjectPool pool;
  std::atomic<bool> shared{false};
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        auto item = pool.Dequeue<Item>();
        if (item->owners.fetch_add(1) != 0) shared = true;
        item->owners.fetch_sub(1);
        pool.Enqueue(std::move(item));
        if (i % 500 == 0) pool.Release();
      }
    });
  }
  // Destroying the jthreads joins them, so shared is final here.
  threads.clear();
  EXPECT_FALSE(shared);
  pool.SetResideCount<Item>(1);
  pool.Release();
  pool.Dispose();
}

}  // namespace
