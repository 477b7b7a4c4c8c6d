#include "launcher/ClassObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Main::ClassObjectPool;

struct Plain {
  int id = 0;
};

struct Base {
  virtual ~Base() = default;
  int tag = 0;
};
struct Padding {
  virtual ~Padding() = default;
  long pad[3] = {};
};
// Base sits after Padding, so a Base pointer is not the object's address.
struct Derived : Padding, Base {
  int extra = 7;
};

TEST(ClassObjectPoolTest, DequeueGivesPooledObjectsFirstInFirstOut) {
  ClassObjectPool pool;
  auto a = pool.Dequeue<Plain>();
  auto b = pool.Dequeue<Plain>();
  a->id = 1;
  b->id = 2;
  pool.Enqueue(a);
  pool.Enqueue(b);
  EXPECT_EQ(pool.Dequeue<Plain>().get(), a.get());
  EXPECT_EQ(pool.Dequeue<Plain>().get(), b.get());
  EXPECT_EQ(b->id, 2);  // pooled objects keep their fields
  auto fresh = pool.Dequeue<Plain>();
  EXPECT_NE(fresh.get(), a.get());
  EXPECT_NE(fresh.get(), b.get());
}

TEST(ClassObjectPoolTest, ObjectOfAClassNeverDequeuedIsDropped) {
  ClassObjectPool pool;
  auto stray = std::make_shared<Plain>();
  std::weak_ptr<Plain> watch = stray;
  pool.Enqueue(std::move(stray));
  EXPECT_TRUE(watch.expired());
  EXPECT_NE(pool.Dequeue<Plain>(), nullptr);
}

TEST(ClassObjectPoolTest, EnqueueKeysByTheActualClass) {
  ClassObjectPool pool;
  pool.Dequeue<Derived>();  // makes Derived's queue
  auto d = std::make_shared<Derived>();
  d->tag = 5;
  std::shared_ptr<Base> asBase = d;
  pool.Enqueue(asBase);
  auto back = pool.Dequeue<Derived>();
  ASSERT_EQ(back.get(), d.get());
  EXPECT_EQ(back->tag, 5);
  EXPECT_EQ(back->extra, 7);
  // Base has no queue of its own: a Base dequeue makes a new one.
  EXPECT_NE(dynamic_cast<Derived*>(pool.Dequeue<Base>().get()), d.get());
}

TEST(ClassObjectPoolTest, ReleaseKeepsTheNewestUpToTheResidentCount) {
  ClassObjectPool pool;
  pool.Dequeue<Plain>();
  pool.Dequeue<Base>();
  std::vector<std::shared_ptr<Plain>> plains;
  for (int i = 0; i < 5; ++i) {
    plains.push_back(std::make_shared<Plain>());
    plains.back()->id = i;
    pool.Enqueue(plains.back());
  }
  pool.Enqueue(std::make_shared<Base>());
  pool.SetResideCount<Plain>(2);
  pool.Release();
  EXPECT_EQ(pool.Dequeue<Plain>()->id, 3);
  EXPECT_EQ(pool.Dequeue<Plain>()->id, 4);
  EXPECT_EQ(pool.Dequeue<Plain>()->id, 0);  // new object: the three oldest were dropped
  EXPECT_EQ(plains[0].use_count(), 1);
  EXPECT_EQ(pool.ClassObjectCount().at(typeid(Plain)), 2);
  // Base had no resident count: emptied.
  std::weak_ptr<Base> base;
  {
    auto b = std::make_shared<Base>();
    base = b;
    pool.Enqueue(std::move(b));
  }
  pool.Release();
  EXPECT_TRUE(base.expired());
}

TEST(ClassObjectPoolTest, DisposeEmptiesThePool) {
  ClassObjectPool pool;
  auto a = pool.Dequeue<Plain>();
  pool.Enqueue(a);
  pool.Dispose();
  EXPECT_NE(pool.Dequeue<Plain>().get(), a.get());
  // After Dispose the class has to be dequeued again to be pooled.
  pool.Enqueue(a);
  EXPECT_EQ(pool.Dequeue<Plain>().get(), a.get());
}

}  // namespace
