#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/engine/WorldSlot.h"

namespace {

using namespace VentorEngine;

struct Client {
  std::weak_ptr<WorldSlot<std::shared_ptr<Client>>::Cell> instanceCell;
  // Clears the slot of the world it became instance in, from any thread.
  void Close() {
    if (auto cell = instanceCell.lock())
      cell->ClearIf([this](const auto& v) { return v.get() == this; });
  }
};

WorldSlot<std::shared_ptr<Client>> instance;

TEST(WorldSlotConcurrencyTest, ClientsClearTheirWorldsSlotFromOtherThreadsWhileTheMainThreadReads) {
  constexpr int kWorlds = 4;
  std::vector<std::unique_ptr<World>> worlds;
  std::vector<std::shared_ptr<Client>> clients;
  for (int i = 0; i < kWorlds; ++i) {
    worlds.push_back(std::make_unique<World>());
    World::Scope scope(*worlds.back());
    auto client = std::make_shared<Client>();
    client->instanceCell = instance.CurrentCell();
    instance.Set(client);
    clients.push_back(client);
  }
  std::atomic<int> closed{0};
  std::vector<std::jthread> closers;
  for (int i = 0; i < kWorlds; ++i)
    closers.emplace_back([&, i] {
      clients[i]->Close();
      closed.fetch_add(1);
    });
  // The main thread keeps reading the cells while they are cleared, and
  // ends the last world while its client may still be closing.
  while (closed.load() < kWorlds - 1)
    for (int i = 0; i < kWorlds - 1; ++i) {
      World::Scope scope(*worlds[i]);
      auto current = instance.Get();
      EXPECT_TRUE(current == nullptr || current == clients[i]);
    }
  worlds.back().reset();
  closers.clear();
  for (int i = 0; i < kWorlds - 1; ++i) EXPECT_EQ(instance.CellOf(*worlds[i])->Get(), nullptr);
}

}  // namespace
