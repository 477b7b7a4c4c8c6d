/*
 * Checks a pool that hands out shared objects through static functions, one stack per element
 * type. Take reuses a pushed object when there is one and otherwise makes a new one, passing only
 * new ones to the callback. What a test leaves on a stack stays there for later users of that
 * type.
 */
#include "containers/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using Net::System::ObjectPool;

// Each test uses its own element type, so pools do not share state.
struct Buffer {
  // Counts callback runs on this very object; it stays at 1 after reuse.
  int handlers = 0;
};
struct Pooled {};
struct Seeded {};

TEST(ObjectPoolTest, TakeMakesNewObjectsWhenEmptyAndCallsOnNewOnlyForThem) {
  int created = 0;
  auto onNew = [&](const std::shared_ptr<Buffer>& b) {
    ++created;
    ++b->handlers;
  };
  auto first = ObjectPool<Buffer>::Take(onNew);
  auto second = ObjectPool<Buffer>::Take(onNew);
  EXPECT_NE(first, second);
  EXPECT_EQ(created, 2);
  ObjectPool<Buffer>::Push(first);
  auto again = ObjectPool<Buffer>::Take(onNew);
  EXPECT_EQ(again, first);
  EXPECT_EQ(created, 2);
  EXPECT_EQ(again->handlers, 1);
  ObjectPool<Buffer>::Clear();
  EXPECT_EQ(ObjectPool<Buffer>::STACK().Count(), 0);
}

TEST(ObjectPoolTest, PushChecksNothing) {
  auto x = std::make_shared<Pooled>();
  ObjectPool<Pooled>::Push(x);
  ObjectPool<Pooled>::Push(x);
  EXPECT_EQ(ObjectPool<Pooled>::Take(), x);
  EXPECT_EQ(ObjectPool<Pooled>::Take(), x);
  // A pushed null counts as an entry and comes back as one.
  ObjectPool<Pooled>::Push(nullptr);
  EXPECT_EQ(ObjectPool<Pooled>::Take(), nullptr);
  EXPECT_NE(ObjectPool<Pooled>::Take(), nullptr);  // empty again: a new one
}

TEST(ObjectPoolTest, InitFillsThePool) {
  ObjectPool<Seeded>::Init(3);
  ObjectPool<Seeded>::Init(0);
  // Zero and negative counts add nothing, so the stack stays at 3.
  ObjectPool<Seeded>::Init(-2);
  EXPECT_EQ(ObjectPool<Seeded>::STACK().Count(), 3);
  bool madeNew = false;
  auto taken = ObjectPool<Seeded>::Take([&](const auto&) { madeNew = true; });
  EXPECT_NE(taken, nullptr);
  EXPECT_FALSE(madeNew);
  EXPECT_EQ(ObjectPool<Seeded>::STACK().Count(), 2);
}

}  // namespace
