/*
 * Runs the apply, check, set and remove paths of one SyncVarMap at the same time on three threads.
 * The receiver thread applies the same body 400 times, the events thread keeps checking the map as
 * owner, and the test's thread changes values and takes targets away. The interleaving differs
 * from run to run, so the closing checks accept each outcome that a legal order can give.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "network/sync/SyncVarHelper.h"
#include "network/sync/SyncVariable.h"
#include "support/SyncFixture.h"

namespace ConcTest {

// A target with one SyncVariable of its own id.
struct Bag {
  virtual ~Bag() = default;
  std::shared_ptr<Net::Share::SyncVariable<int>> v =
      std::make_shared<Net::Share::SyncVariable<int>>();
};

}  // namespace ConcTest

NET_TYPE(ConcTest::Bag, "ConcTest.Bag") { b.Class().Field("v", &ConcTest::Bag::v); }

namespace {

using Net::Helper::SyncVarHelper;
using Bytes = std::vector<std::uint8_t>;

constexpr int kBags = 20;
constexpr int kRounds = 400;

TEST(SyncVarConcurrencyTest, ApplyCheckSetAndRemoveRunTogether) {
  Net::Share::SyncVarMap map;
  auto hero = std::make_shared<SyncTest::Hero>();
  SyncTest::Register(map, Net::Rt::Object(hero));
  std::vector<std::shared_ptr<ConcTest::Bag>> bags;
  for (int i = 0; i < kBags; ++i) {
    auto bag = std::make_shared<ConcTest::Bag>();
    // Ids 10 to 29 stay clear of the hero's own 1 to 5 and fit the one-byte id in the records
    // below.
    bag->v->id = static_cast<std::uint16_t>(10 + i);
    SyncTest::Register(map, Net::Rt::Object(bag));
    bags.push_back(bag);
  }
  // A body for every id: mana, hp (its hook runs on the receiving thread),
  // then each bag's variable.
  Bytes body = {0x01, 0x01, 0x01, 0x01, 0x07, 0x01, 0x02, 0x01, 0x01, 0x08};
  for (int i = 0; i < kBags; ++i) {
    const Bytes record = {0x01, static_cast<std::uint8_t>(10 + i), 0x01, 0x01,
                          static_cast<std::uint8_t>(i + 1)};
    body.insert(body.end(), record.begin(), record.end());
  }

  std::atomic<bool> stop{false};
  std::atomic<int> sent{0};
  std::thread receiver([&] {
    for (int r = 0; r < kRounds; ++r) SyncVarHelper::SyncVarHandler(map, body);
  });
  std::thread events([&] {
    while (!stop) {
      if (SyncVarHelper::CheckSyncVar(true, map)) ++sent;
    }
  });
  for (int r = 0; r < kRounds; ++r) {
    hero->mana->Value(r);
    {
      std::lock_guard lock(map.SyncRoot());  // plain members: under the map's lock
      hero->SetHp(r);
      hero->name = r % 2 ? "odd" : "even";
    }
    bags[r % kBags]->v->Set(r);
    // True ten times in 400 rounds (39, 79, up to 399). Two slots go and two come, so the size
    // stays 20 and bags[r % kBags] finds no emptied pointer.
    if (r % 40 == 39 && !bags.empty()) {
      // Remove one target, then destroy another without removing it.
      SyncVarHelper::RemoveSyncVar(map, Net::Rt::Object(bags.back()));
      bags.back().reset();
      bags[bags.size() / 2].reset();
      bags.erase(bags.begin() + static_cast<std::ptrdiff_t>(bags.size() / 2));
      bags.pop_back();
      bags.push_back(std::make_shared<ConcTest::Bag>());  // unregistered: never sent
      bags.push_back(std::make_shared<ConcTest::Bag>());
    }
  }
  // The receiver ends by itself, the events thread only on stop, so stop is set after the
  // receiver's last apply.
  receiver.join();
  stop = true;
  events.join();
  EXPECT_GT(sent.load(), 0);
  EXPECT_FALSE(hero->HpChanges().empty());
  EXPECT_EQ(hero->mana->Value() == 7 || hero->mana->Value() == kRounds - 1, true);
}

}  // namespace
