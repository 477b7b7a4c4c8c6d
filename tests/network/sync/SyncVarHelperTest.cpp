/*
 * Passes changes between two maps by hand: CheckSyncVar turns a map's pending changes into a body,
 * SyncVarHandler applies that body to the other map, and the tests compare the states, the hook
 * calls and what the next check returns. A value that arrives puts its record on hold for 500 ms,
 * during which a local change waits, so time comes from a manual clock. In the handwritten bodies
 * a small value takes five bytes: 01 02 01 01 07 sets id 2, the hero's hp, to 7.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "network/sync/SyncVarHelper.h"
#include "network/sync/SyncVariable.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ManualClock.h"
#include "support/SyncFixture.h"

namespace {

using Net::Helper::SyncVarHelper;
using Net::Share::SyncVarMap;
using SyncTest::Hero;
using Bytes = std::vector<std::uint8_t>;

// Two sides, A and B, each with its hero registered in its own map, on a
// clock that moves only when told.
class SyncPairTest : public ::testing::Test {
 protected:
  SyncPairTest() {
    SyncTest::Register(mapA, Net::Rt::Object(heroA));
    SyncTest::Register(mapB, Net::Rt::Object(heroB));
  }

  // Touches all five of the hero's records, so a body made after it carries each id from 1 to 5.
  void Change(Hero& hero) {
    hero.mana->Value(40);
    hero.SetHp(75);
    hero.name = "Ada";
    hero.items.Add(3);
    hero.items.Add(9);
    hero.position = Net::Vector3(1.5f, -2, 8);
  }

  // The order of members matters: scoped is built from clock, so clock has to be declared before
  // it.
  std::shared_ptr<Net::Rt::ManualClock> clock = std::make_shared<Net::Rt::ManualClock>(1000);
  Net::Rt::ScopedClock scoped{clock};
  std::shared_ptr<Hero> heroA = std::make_shared<Hero>();
  std::shared_ptr<Hero> heroB = std::make_shared<Hero>();
  SyncVarMap mapA;
  SyncVarMap mapB;
};

TEST_F(SyncPairTest, RegistrationAloneSendsNothing) {
  SyncVarMap map;
  auto other = std::make_shared<Hero>();
  other->SetHp(12);  // a value held before registration is not a change
  other->name = "Bo";
  SyncTest::Register(map, Net::Rt::Object(other));
  EXPECT_EQ(map.Count(), 5);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, map), std::nullopt);
}

TEST_F(SyncPairTest, AppliedChangesMakeBEqualAWithHooksAndNoEcho) {
  Change(*heroA);
  const auto body = SyncVarHelper::CheckSyncVar(true, mapA);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ((*body)[0], 0x01);  // mana (id 1) comes first: entry order
  EXPECT_EQ((*body)[1], 0x01);
  SyncVarHelper::SyncVarHandler(mapB, *body);
  EXPECT_TRUE(SyncTest::SameState(*heroA, *heroB));
  // One hook call with old value 0 and new value 75. SetHp itself records none, so this entry
  // comes from applying the body.
  EXPECT_EQ(heroB->HpChanges(), (std::vector<std::pair<int, int>>{{0, 75}}));
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapB), std::nullopt);  // no echo
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapA), std::nullopt);  // sent once
  clock->Advance(1000);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapB), std::nullopt);  // nor after the hold
}

// The values arrive at tick 1000 and B changes them at 1100. The check at 1499 is still held, the
// one at 1500 sends. The change is delayed, not lost, and B's newer values win on A.
TEST_F(SyncPairTest, ChangeInsideTheHoldGoesOutWhenItEnds) {
  heroA->SetHp(10);
  heroA->mana->Value(3);
  SyncVarHelper::SyncVarHandler(mapB, *SyncVarHelper::CheckSyncVar(true, mapA));
  clock->Advance(100);
  heroB->SetHp(11);
  heroB->mana->Value(4);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapB), std::nullopt);
  clock->Advance(399);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapB), std::nullopt);
  clock->Advance(1);  // 500 ms after the value arrived
  const auto body = SyncVarHelper::CheckSyncVar(true, mapB);
  ASSERT_TRUE(body.has_value());
  SyncVarHelper::SyncVarHandler(mapA, *body);
  EXPECT_EQ(heroA->Hp(), 11);
  EXPECT_EQ(heroA->mana->Value(), 4);
}

// The time since arrival has to be taken as an unsigned 32-bit difference. From 0xFFFFFF00 to 0x50
// it is 0x150, or 336 ms, still held; to 0x100 it is 0x200, or 512 ms, and free. A signed or
// direct comparison of the two ticks would go wrong at the wrap or at the sign bit.
TEST_F(SyncPairTest, HoldIsWrapSafe) {
  struct Case {
    std::uint32_t arrival;
    std::uint32_t later;
    bool held;
  } cases[] = {
      {0xFFFFFF00u, 0xFFFFFF00u + 100, true},   // before the wrap
      {0xFFFFFF00u, 0x00000050u, true},         // after the wrap, inside the hold
      {0xFFFFFF00u, 0x00000100u, false},        // after the wrap, past the hold
      {0x7FFFFF00u, 0x80000000u, true},         // across the sign bit
      {0x00000010u, 0x00000010u + 500, false},  // exactly at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.arrival << " -> " << c.later);
    clock->SetTickCount(c.arrival);
    // Each case sets the same 1, and the check must still find something to send: Set marks the
    // variable as changed even when the value is equal.
    heroA->mana->Set(1);
    const auto body = SyncVarHelper::CheckSyncVar(true, mapA);
    ASSERT_TRUE(body.has_value());
    SyncVarHelper::SyncVarHandler(mapB, *body);
    clock->SetTickCount(c.later);
    heroB->mana->Set(2);
    EXPECT_EQ(!SyncVarHelper::CheckSyncVar(true, mapB).has_value(), c.held);
    (void)SyncVarHelper::CheckSyncVar(true, mapB);
    // Lets the hold run out so that the check after it sends B's waiting 2, and the next case
    // starts with nothing pending.
    clock->Advance(1000);
    (void)SyncVarHelper::CheckSyncVar(true, mapB);
  }
}

TEST_F(SyncPairTest, NeverHeldRecordIsSentAtAnyTick) {
  // A tick of 0 (never held) is not a hold, whatever the clock reads.
  for (std::uint32_t now : {0u, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(now);
    // With the clock at 0, a bare difference to a tick of 0 would be 0 ms and look like a fresh
    // hold.
    clock->SetTickCount(now);
    heroA->mana->Set(7);
    EXPECT_TRUE(SyncVarHelper::CheckSyncVar(true, mapA).has_value());
  }
}

TEST_F(SyncPairTest, CopiesSendOnlyAuthorizedRecords) {
  auto shared = std::make_shared<Net::Share::SyncVariable<int>>();
  shared->id = 9;  // authorize stays false: only the owner sends it
  mapA.Add(9, shared);
  shared->Value(1);
  heroA->mana->Value(2);  // authorize true
  // The first argument tells whether the caller is the owner. A copy sends id 1 and leaves id 9
  // pending, so the owner's check that follows returns id 9 alone, mana having been sent already.
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(false, mapA), (Bytes{0x01, 0x01, 0x01, 0x01, 0x02}));
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapA), (Bytes{0x01, 0x09, 0x01, 0x01, 0x01}));
}

TEST_F(SyncPairTest, UnknownIdStopsTheBody) {
  const Bytes body = {0x01, 0x01, 0x01, 0x01, 0x05,   // mana = 5
                      0x01, 0x63, 0x01, 0x01, 0x06,   // id 99: not registered
                      0x01, 0x02, 0x01, 0x01, 0x07};  // hp = 7, dropped
  // Records are applied one by one. An unknown id ends the reading without an exception, keeps
  // what came before it and drops what follows, even a well-formed record.
  SyncVarHelper::SyncVarHandler(mapB, body);
  EXPECT_EQ(heroB->mana->Value(), 5);
  EXPECT_EQ(heroB->Hp(), 0);
  SyncVarHelper::SyncVarHandler(mapB, Bytes{});  // nothing at all
  EXPECT_EQ(heroB->mana->Value(), 5);
}

TEST_F(SyncPairTest, TruncatedBodyFailsAfterTheEarlierValues) {
  struct Case {
    const char* what;
    Bytes body;
  } cases[] = {
      {"inside an id", {0x01, 0x01, 0x01, 0x01, 0x05, 0x02, 0x02}},
      {"inside a value", {0x01, 0x01, 0x01, 0x01, 0x05, 0x01, 0x02, 0x01, 0x04, 0xFF}},
      {"before a value", {0x01, 0x01, 0x01, 0x01, 0x05, 0x01, 0x02}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to 0, so that the 5 expected below must come from this case's body. The handler does
    // not roll back: mana is applied before the broken second record throws.
    heroB->mana->Set(0);
    EXPECT_ANY_THROW(SyncVarHelper::SyncVarHandler(mapB, c.body));
    EXPECT_EQ(heroB->mana->Value(), 5);
    EXPECT_EQ(heroB->Hp(), 0);
  }
}

TEST_F(SyncPairTest, RemovedTargetIsSkippedButStillReceives) {
  // Removal stops the sending only. The map keeps the records, so an incoming body still finds hp,
  // sets it and calls the hook.
  SyncVarHelper::RemoveSyncVar(mapA, Net::Rt::Object(heroA));
  heroA->SetHp(4);
  heroA->mana->Value(4);
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapA), std::nullopt);
  SyncVarHelper::SyncVarHandler(mapA, Bytes{0x01, 0x02, 0x01, 0x01, 0x08});
  EXPECT_EQ(heroA->Hp(), 8);
  EXPECT_EQ(heroA->HpChanges(), (std::vector<std::pair<int, int>>{{4, 8}}));
}

TEST_F(SyncPairTest, DestroyedTargetIsSkippedAndLaterRecordsStillApply) {
  // mapB holds the records of a hero that is gone (ids 1 to 5) and of a
  // living one under ids 11 and 12.
  auto living = std::make_shared<Net::Share::SyncVariable<int>>();
  living->id = 11;
  auto other = std::make_shared<Hero>();
  mapB.Add(11, living);
  // The other hero has the same ids 1 to 5 as the one in mapB. Registering it in a scratch map
  // yields its hp record, which then goes into mapB under 12; the handler finds it by that key,
  // although its own id is 2.
  SyncVarMap scratch;
  SyncTest::Register(scratch, Net::Rt::Object(other));
  std::shared_ptr<Net::Share::SyncVarInfo> otherHp;
  ASSERT_TRUE(scratch.TryGetValue(2, otherHp));
  mapB.Add(12, otherHp);

  heroB->SetHp(1);  // checked once while alive, then destroyed
  EXPECT_TRUE(SyncVarHelper::CheckSyncVar(true, mapB).has_value());
  // Shows that the map does not keep its target alive: heroB held the last strong reference.
  std::weak_ptr<Hero> gone = heroB;
  heroB.reset();
  ASSERT_TRUE(gone.expired());
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapB), std::nullopt);

  Change(*heroA);
  Bytes body = *SyncVarHelper::CheckSyncVar(true, mapA);
  const Bytes tail = {0x01, 0x0B, 0x01, 0x01, 0x21,   // living = 33
                      0x01, 0x0C, 0x01, 0x01, 0x2C};  // other's hp = 44
  // The tail follows five records whose target is gone. Their values must still be read past, or
  // the reader would not reach ids 11 and 12.
  body.insert(body.end(), tail.begin(), tail.end());
  SyncVarHelper::SyncVarHandler(mapB, body);
  EXPECT_EQ(living->Value(), 33);
  EXPECT_EQ(other->Hp(), 44);
  EXPECT_EQ(other->HpChanges(), (std::vector<std::pair<int, int>>{{0, 44}}));
}

TEST_F(SyncPairTest, SetDefaultValueOfAnAccessorRecordResendsIt) {
  heroA->SetHp(6);
  ASSERT_TRUE(SyncVarHelper::CheckSyncVar(true, mapA).has_value());
  std::shared_ptr<Net::Share::SyncVarInfo> hp;
  ASSERT_TRUE(mapA.TryGetValue(2, hp));
  {
    std::lock_guard lock(mapA.SyncRoot());
    // Makes the record forget what it last sent, so the unchanged hp of 6 counts as a change
    // again. The map's lock is held because the record is altered directly, outside the helper.
    hp->SetDefaultValue();
  }
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, mapA), (Bytes{0x01, 0x02, 0x01, 0x01, 0x06}));
  EXPECT_EQ(hp->ToString(), "ID: 2 authorize: True target: Hero.hp");
}

TEST_F(SyncPairTest, RecordsOutgrowingOneStreamAllGoOut) {
  // 40 texts of 2,000 bytes: more than the 64 KiB pooled stream.
  std::vector<std::shared_ptr<Net::Share::SyncVariable<std::string>>> sent, received;
  SyncVarMap from, to;
  for (std::uint16_t id = 1; id <= 40; ++id) {
    for (auto* side : {&sent, &received}) {
      auto v = std::make_shared<Net::Share::SyncVariable<std::string>>();
      v->id = id;
      side->push_back(v);
      (side == &sent ? from : to).Add(id, v);
    }
    // Neighbouring ids get different letters (1 gives 'b', 2 gives 'c'), so a text that lands
    // under the wrong neighbour shows up. Together they make 80,000 bytes, and one check must
    // return them all.
    sent.back()->Value(std::string(2000, static_cast<char>('a' + id % 26)));
  }
  const auto body = SyncVarHelper::CheckSyncVar(true, from);
  ASSERT_TRUE(body.has_value());
  EXPECT_GT(body->size(), 65536u);
  SyncVarHelper::SyncVarHandler(to, *body);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(received[i]->Value(), sent[i]->Value());
  }
  EXPECT_EQ(SyncVarHelper::CheckSyncVar(true, from), std::nullopt);
}

}  // namespace
