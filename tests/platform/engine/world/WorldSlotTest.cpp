#include "platform/engine/WorldSlot.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/World.h"

namespace {

using namespace VentorEngine;

// Counts its live instances.
struct Counted {
  static inline int live = 0;
  Counted() { ++live; }
  ~Counted() { --live; }
};

WorldSlot<int> number;
WorldSlot<std::shared_ptr<Counted>> held;

TEST(WorldSlotTest, EachWorldHasItsOwnValueAndTheProcessHasOneMore) {
  number.Set(7);  // no world: the process's cell
  {
    World a;
    World b;
    {
      World::Scope scope(a);
      EXPECT_EQ(number.Get(), 0);
      number.Set(1);
    }
    {
      World::Scope scope(b);
      number.Set(2);
    }
    EXPECT_EQ(number.CellOf(a)->Get(), 1);
    EXPECT_EQ(number.CellOf(b)->Get(), 2);
    EXPECT_EQ(number.Get(), 2);  // b, the latest world, is current
  }
  EXPECT_EQ(number.Get(), 7);
  number.Set(0);
}

TEST(WorldSlotTest, AValueIsDestroyedWithItsWorldAndAKeptCellStaysEmpty) {
  std::shared_ptr<WorldSlot<std::shared_ptr<Counted>>::Cell> kept;
  {
    World world;
    held.Set(std::make_shared<Counted>());
    kept = held.CurrentCell();
    EXPECT_EQ(Counted::live, 1);
  }
  EXPECT_EQ(Counted::live, 0);
  EXPECT_TRUE(kept->Closed());
  kept->Set(std::make_shared<Counted>());  // its world is gone: dropped at once
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(kept->Get(), nullptr);
}

TEST(WorldSlotTest, ClearIfClearsOnlyTheValueItWasAskedAbout) {
  World world;
  auto first = std::make_shared<Counted>();
  auto second = std::make_shared<Counted>();
  held.Set(first);
  auto cell = held.CurrentCell();
  EXPECT_FALSE(cell->ClearIf([&](const auto& v) { return v == second; }));
  EXPECT_EQ(held.Get(), first);
  EXPECT_EQ(cell->Exchange(second), first);
  EXPECT_TRUE(cell->ClearIf([&](const auto& v) { return v == second; }));
  EXPECT_EQ(held.Get(), nullptr);
  EXPECT_EQ(cell->Update([](auto& v) { return v == nullptr; }), true);
}

// A value whose end reaches back into the cell that held it, as a client
// does when its last reference goes and it clears itself.
struct ClearsItself {
  std::weak_ptr<WorldSlot<std::shared_ptr<ClearsItself>>::Cell> cell;
  bool* ended;
  ~ClearsItself() {
    if (auto c = cell.lock()) c->ClearIf([this](const auto& v) { return v.get() == this; });
    *ended = true;
  }
};

WorldSlot<std::shared_ptr<ClearsItself>> reentrant;

TEST(WorldSlotTest, AValueMayUseItsOwnCellWhileItIsDestroyed) {
  bool ended = false;
  {
    World world;
    auto value = std::make_shared<ClearsItself>();
    value->cell = reentrant.CurrentCell();
    value->ended = &ended;
    reentrant.Set(std::move(value));
    reentrant.Set(nullptr);  // replaced: destroyed outside the lock
    EXPECT_TRUE(ended);
    ended = false;
    auto again = std::make_shared<ClearsItself>();
    again->cell = reentrant.CurrentCell();
    again->ended = &ended;
    reentrant.Set(std::move(again));
  }  // and destroyed with the world
  EXPECT_TRUE(ended);
}

}  // namespace
