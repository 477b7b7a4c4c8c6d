// What the bindings generated at build time for the fixture types write and
// read, and how their provider plugs into the registry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "fixture/GeneratorFixture.h"
#include "game/BindingType.h"
#include "game/GameEmptyBind.h"
#include "game/GameHeroBind.h"
#include "game/GameHolderBind.h"
#include "game/GameMixedBind.h"
#include "game/GameStatsBind.h"
#include "game/GameTunedBind.h"
#include "game/GameWideBind.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/BindingType.h"
#include "serialization/NetConvertFast2.h"
#include "support/BindingBytes.h"

namespace {

using GeneratorTest::Bytes;
using GeneratorTest::Written;
using Net::Rt::TypeOf;
using Net::Serialize::NetConvertFast2;
using Net::System::Segment;

// Reads one body and checks that it took all the bytes.
template <typename Bind>
auto ReadBack(const Bytes& bytes) {
  // Starts at 0 and is set through the pointer by the support helper. Comparing it with the body
  // size catches a read that stops short as well as one that runs on.
  std::int32_t consumed = 0;
  auto value = GeneratorTest::ReadBack<Bind>(bytes, &consumed);
  // A non-fatal check, because gtest's ASSERT macros need a void function and this one returns the
  // value. After a mismatch the caller still gets what was read.
  EXPECT_EQ(consumed, static_cast<std::int32_t>(bytes.size())) << "a read consumes one body";
  return value;
}

// Gives each member a value that differs from a new Hero's, `cache` included, so a round trip
// shows both what is carried and what is dropped. The scores mix a small, a negative and a large
// number.
Game::Hero FullHero() {
  Game::Hero hero;
  hero.hp = 120;
  hero.name = "Ayla";
  hero.scores =
      std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{3, -1, 70000});
  hero.position = Net::Vector3(1.5f, -2, 0.05f);
  hero.kind = Game::Kind::Mage;
  hero.weapon = std::make_shared<Game::Item>();
  hero.weapon->id = 9;
  hero.weapon->label = "staff";
  hero.bag = std::make_shared<Net::System::MyDictionary<std::int32_t, Game::Item>>();
  Game::Item potion;
  potion.id = 4;
  potion.label = "potion";
  hero.bag->Add(2, potion);
  // A negative key with a default item. The item's body is just an empty mask, so the entry
  // survives only if the key and the count are carried regardless of the item's content.
  hero.bag->Add(-5, Game::Item());
  hero.cache = 77;
  hero.Level(12);
  return hero;
}

// Pins the wire format one member at a time. A body opens with a mask in which member i has the
// bit 1 << i, and the values of the set bits follow. With no bits set, the mask byte alone is
// still written.
TEST(GeneratedBindingTest, OneMemberSetWritesItsBitAndItsValueOnly) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(Game::Hero&);
    Bytes expected;
  };
  // Integers carry a byte count and then that many low-order bytes: 5 is 01 05, while -1 needs 04
  // FF FF FF FF. The position nests a mask of its own: 05 marks x and z, y is zero and left out,
  // and each float is 04 plus its four bytes, so 1.0f ends in 80 3F.
  const Case cases[] = {
      {"nothing", [](Game::Hero&) {}, {0x00}},
      {"hp, member 0", [](Game::Hero& h) { h.hp = 5; }, {0x01, 0x01, 0x05}},
      {"name, member 1", [](Game::Hero& h) { h.name = "ab"; }, {0x02, 0x02, 0x02, 0x00, 'a', 'b'}},
      // Not null, so written even though empty: its bit and the count 0.
      {"empty scores, member 2",
       [](Game::Hero& h) { h.scores = std::make_shared<std::vector<std::int32_t>>(); },
       {0x04, 0x00}},
      {"position, member 3",
       [](Game::Hero& h) { h.position = Net::Vector3(1, 0, 2); },
       {0x08, 0x05, 0x04, 0x00, 0x00, 0x80, 0x3F, 0x04, 0x00, 0x00, 0x00, 0x40}},
      {"kind, member 4", [](Game::Hero& h) { h.kind = Game::Kind::Warrior; }, {0x10, 0x01, 0x01}},
      {"weapon, member 5",
       [](Game::Hero& h) { h.weapon = std::make_shared<Game::Item>(); },
       {0x20, 0x00}},
      {"empty bag, member 6",
       [](Game::Hero& h) {
         h.bag = std::make_shared<Net::System::MyDictionary<std::int32_t, Game::Item>>();
       },
       {0x40, 0x00}},
      {"Level, member 7 (a property)",
       [](Game::Hero& h) { h.Level(-1); },
       {0x80, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"cache, not serialised", [](Game::Hero& h) { h.cache = 3; }, {0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new hero for each case, so that bits set by one case cannot show up in the next.
    Game::Hero hero;
    c.set(hero);
    EXPECT_EQ(Written<Binding::GameHeroBind>(hero), c.expected);
  }
}

TEST(GeneratedBindingTest, HeroRoundTripsEveryMemberButTheNonSerialisedOne) {
  const Game::Hero hero = FullHero();
  const Game::Hero back = ReadBack<Binding::GameHeroBind>(Written<Binding::GameHeroBind>(hero));
  EXPECT_EQ(back.hp, 120);
  EXPECT_EQ(back.name, "Ayla");
  // Asserted rather than expected, since the next line dereferences the pointer. The same holds
  // for the weapon and the bag.
  ASSERT_TRUE(back.scores);
  EXPECT_EQ(*back.scores, *hero.scores);
  // Exact comparison is right for these floats, because their four bytes travel unchanged and
  // nothing is rounded, not even 0.05f.
  EXPECT_EQ(back.position.x, 1.5f);
  EXPECT_EQ(back.position.y, -2.0f);
  EXPECT_EQ(back.position.z, 0.05f);
  EXPECT_EQ(back.kind, Game::Kind::Mage);
  ASSERT_TRUE(back.weapon);
  EXPECT_EQ(back.weapon->id, 9);
  EXPECT_EQ(back.weapon->label, "staff");
  ASSERT_TRUE(back.bag);
  ASSERT_EQ(back.bag->Count(), 2);
  EXPECT_EQ((*back.bag)[2].label, "potion");
  // The key came through although its item had nothing to write, and the item reads back with its
  // default id.
  EXPECT_EQ((*back.bag)[-5].id, 0);
  EXPECT_EQ(back.Level(), 12);
  // The source held 77, so 0 shows that the member was neither written nor touched by the reader.
  EXPECT_EQ(back.cache, 0);
}

TEST(GeneratedBindingTest, AbsentMembersReadBackAsANewValueHasThem) {
  Game::Hero hero;
  hero.name = "";  // empty text is not written
  const Game::Hero back = ReadBack<Binding::GameHeroBind>(Written<Binding::GameHeroBind>(hero));
  EXPECT_TRUE(back.name.empty());
  EXPECT_EQ(back.scores, nullptr);
  EXPECT_EQ(back.weapon, nullptr);
  EXPECT_EQ(back.bag, nullptr);

  // The counterpart of the null case above: the pointer is set, so bit 2 and a count of 0 are
  // written and the reader makes an empty vector.
  hero.scores = std::make_shared<std::vector<std::int32_t>>();
  const Game::Hero empty = ReadBack<Binding::GameHeroBind>(Written<Binding::GameHeroBind>(hero));
  ASSERT_NE(empty.scores, nullptr) << "a written empty array comes back empty, not null";
  EXPECT_TRUE(empty.scores->empty());
}

// A structure member is present when one of its own fields is, so a short
// vector is written (the framework Vector3's loose equality calls it zero).
TEST(GeneratedBindingTest, StructureMembersArePresentWhenAnyFieldIs) {
  struct Case {
    Net::Vector3 position;
    bool written;
  };
  // The 1e-30f row matters because its square underflows to zero in a float, so a test based on
  // squared length would drop it. NaN is unequal to zero and therefore counts as present.
  const Case cases[] = {{{0, 0, 0}, false},
                        {{-0.0f, 0, -0.0f}, false},  // negative zero counts as zero
                        {{0.1f, 0, 0}, true},
                        {{0, 0, 1e-30f}, true},
                        {{std::numeric_limits<float>::quiet_NaN(), 0, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z);
    Game::Hero hero;
    hero.position = c.position;
    const Bytes bytes = Written<Binding::GameHeroBind>(hero);
    // 0x08 is the bit of member 3, the position. A hero with only this member set needs no look at
    // the rest of the body to tell whether it was written.
    EXPECT_EQ((bytes[0] & 0x08) != 0, c.written);
    const Game::Hero back = ReadBack<Binding::GameHeroBind>(bytes);
    // NaN is unequal even to itself, so it needs its own check. For the negative zero row the
    // equality below still holds, because the absent member reads back as +0 and -0.0f == 0.0f.
    if (std::isnan(c.position.x)) {
      EXPECT_TRUE(std::isnan(back.position.x));
    } else {
      EXPECT_EQ(back.position.x, c.position.x);
      EXPECT_EQ(back.position.z, c.position.z);
    }
  }
}

// The reader starts from a default-constructed value, so a member is left
// out exactly when it equals that value's member, whatever the initialiser.
TEST(GeneratedBindingTest, MembersWithNonZeroInitialisersRoundTrip) {
  const Game::Tuned defaults;
  EXPECT_EQ(Written<Binding::GameTunedBind>(defaults), Bytes{0}) << "defaults are left out";

  // Zero is a real change here. If the writer left out zeros, the reader would keep the
  // initialisers and a hero saved with hp 0 would come back with the default hp.
  Game::Tuned zeroed;
  zeroed.hp = 0;
  zeroed.visible = false;
  zeroed.speed = 0;
  zeroed.title.clear();
  zeroed.kind = Game::Kind::None;
  zeroed.born = Net::Rt::DateTime();
  zeroed.scale = Net::Vector3(0, 0, 0);
  const Bytes bytes = Written<Binding::GameTunedBind>(zeroed);
  // Seven members were changed, which fills bits 0 to 6: 0x7F. `plain` already defaults to 0, so
  // bit 7 stays clear.
  EXPECT_EQ(bytes[0], 0x7F) << "every member but `plain` differs from its default";
  const Game::Tuned back = ReadBack<Binding::GameTunedBind>(bytes);
  EXPECT_EQ(back.hp, 0);
  EXPECT_FALSE(back.visible);
  EXPECT_EQ(back.speed, 0);
  EXPECT_TRUE(back.title.empty());
  EXPECT_EQ(back.kind, Game::Kind::None);
  EXPECT_EQ(back.born.Ticks, 0);
  EXPECT_EQ(back.scale.x, 0);
  EXPECT_EQ(back.scale.z, 0);
  EXPECT_EQ(back.plain, 0);

  // The opposite mix: two members are written, and the others must come back from the
  // initialisers, such as the title "hero" and a scale of 1.
  Game::Tuned changed;
  changed.hp = 7;
  changed.plain = 3;
  const Game::Tuned again =
      ReadBack<Binding::GameTunedBind>(Written<Binding::GameTunedBind>(changed));
  EXPECT_EQ(again.hp, 7);
  EXPECT_EQ(again.plain, 3);
  EXPECT_TRUE(again.visible);
  EXPECT_EQ(again.title, "hero");
  EXPECT_EQ(again.scale.y, 1);
}

// A structure held through a shared pointer: absent exactly when null, so a
// zero value does not come back as null.
TEST(GeneratedBindingTest, SharedStructuresRoundTrip) {
  // Both pointers start null, so the body is the bare mask byte.
  Game::Holder holder;
  EXPECT_EQ(Written<Binding::GameHolderBind>(holder), Bytes{0});
  holder.at = std::make_shared<Net::Vector3>(0, 0, 0);
  const Bytes zero = Written<Binding::GameHolderBind>(holder);
  // 02 is the bit for `at`, and 00 is the vector's own empty mask. A vector held by value would be
  // left out here; behind a pointer it has to be written, or null and zero would look alike.
  EXPECT_EQ(zero, (Bytes{0x02, 0x00}));
  ASSERT_NE(ReadBack<Binding::GameHolderBind>(zero).at, nullptr);
  holder.at->y = 2;
  holder.wide = std::make_shared<Game::Wide>();
  holder.wide->a8 = 7;
  const Game::Holder back =
      ReadBack<Binding::GameHolderBind>(Written<Binding::GameHolderBind>(holder));
  ASSERT_NE(back.at, nullptr);
  EXPECT_EQ(back.at->y, 2);
  ASSERT_NE(back.wide, nullptr);
  EXPECT_EQ(back.wide->a8, 7);
}

// One mask byte covers eight members, so the ninth member of Wide makes it two, and both are
// written even when no bit is set.
TEST(GeneratedBindingTest, MaskSizeFollowsTheNumberOfMembers) {
  Game::Wide wide;
  EXPECT_EQ(Written<Binding::GameWideBind>(wide), (Bytes{0x00, 0x00}));
  // Members count from 0, while the bits in these trailing notes count from 1: 8 / 8 gives byte 1,
  // and 8 % 8 gives the lowest bit, 0x01.
  wide.a8 = 7;  // member 8: byte 1, bit 1
  EXPECT_EQ(Written<Binding::GameWideBind>(wide), (Bytes{0x00, 0x01, 0x07}));
  wide.a7 = 1;  // member 7: byte 0, bit 8
  // All mask bytes come first, then the values in member order, so a7's 01 stands before a8's 07
  // although a8 was assigned first.
  EXPECT_EQ(Written<Binding::GameWideBind>(wide), (Bytes{0x80, 0x01, 0x01, 0x07}));
  EXPECT_EQ(ReadBack<Binding::GameWideBind>(Bytes{0x80, 0x01, 0x01, 0x07}).a8, 7);

  EXPECT_EQ(Written<Binding::GameEmptyBind>(Game::Empty()), Bytes{0x00});
  // The result is dropped on purpose. The check is the one inside ReadBack, that a type without
  // members still consumes its single mask byte.
  ReadBack<Binding::GameEmptyBind>(Bytes{0x00});
}

// The excluded members get non-zero values, so writing one by mistake would change the bytes.
// Excluded members also take no bit: Alive is member 1 directly after kept, which gives the mask
// 0x03.
TEST(GeneratedBindingTest, IgnoredReadOnlyAndHiddenMembersAreNotBound) {
  Game::Stats stats;
  stats.kept = 1;
  stats.skip = 2;
  stats.hidden = 3;
  stats.Alive(true);
  // kept (member 0) and Alive (member 1) only.
  EXPECT_EQ(Written<Binding::GameStatsBind>(stats), (Bytes{0x03, 0x01, 0x01, 0x01}));
  // Reads a literal body instead of the writer's output, so an error shared by writer and reader
  // cannot cancel itself out.
  const Game::Stats back = ReadBack<Binding::GameStatsBind>(Bytes{0x03, 0x01, 0x01, 0x01});
  EXPECT_EQ(back.kept, 1);
  EXPECT_EQ(back.skip, 0);
  EXPECT_EQ(back.hidden, 0);
  EXPECT_TRUE(back.Alive());
}

// Eighteen members of different kinds, with values near the edges of their types: the largest
// unsigned short, a number above the signed 32-bit range, and a 64-bit number with just its top
// bit set.
TEST(GeneratedBindingTest, EveryMemberKindRoundTrips) {
  Game::Mixed m;
  m.flag = true;
  m.letter = u'中';
  m.tiny = -3;
  m.shortNumber = -300;
  m.unsignedShort = 65535;
  m.unsignedNumber = 4000000000u;
  m.longNumber = -1;
  m.unsignedLong = 1ull << 63;
  m.ratio = 0.25f;
  m.precise = -1e300;
  m.money = Net::Rt::Decimal::FromDouble(12.5);
  m.when = Net::Rt::DateTime::FromTicks(636000000000000000);
  m.blob = {0, 1, 255};
  m.tags.Add("x");
  // A list element has no presence bit of its own, so an empty string inside a list must still be
  // written. The count of 2 checked below depends on it.
  m.tags.Add("");
  m.items.resize(2);
  m.items[1].id = 8;
  m.itemList.Add(Game::Item());
  m.counts.Add("k", 5);
  m.wide.a3 = 3;

  const Bytes bytes = Written<Binding::GameMixedBind>(m);
  // Eighteen members need three mask bytes: 8 + 8 bits are full and the last two, 0x03, stand for
  // `counts` and `wide`.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0x03);
  const Game::Mixed back = ReadBack<Binding::GameMixedBind>(bytes);
  EXPECT_TRUE(back.flag);
  EXPECT_EQ(back.letter, u'中');
  EXPECT_EQ(back.tiny, -3);
  EXPECT_EQ(back.shortNumber, -300);
  EXPECT_EQ(back.unsignedShort, 65535);
  EXPECT_EQ(back.unsignedNumber, 4000000000u);
  EXPECT_EQ(back.longNumber, -1);
  EXPECT_EQ(back.unsignedLong, 1ull << 63);
  EXPECT_EQ(back.ratio, 0.25f);
  EXPECT_EQ(back.precise, -1e300);
  EXPECT_EQ(back.money, m.money);
  EXPECT_EQ(back.when.Ticks, m.when.Ticks);
  EXPECT_EQ(back.blob, m.blob);
  ASSERT_EQ(back.tags.Count(), 2);
  EXPECT_EQ(back.tags[0], "x");
  ASSERT_EQ(back.items.size(), 2u);
  EXPECT_EQ(back.items[1].id, 8);
  EXPECT_EQ(back.itemList.Count(), 1);
  EXPECT_EQ(back.counts["k"], 5);
  EXPECT_EQ(back.wide.a3, 3);

  // Members at their defaults cost nothing but their bits, except the
  // collections held by value, which are never null.
  const Bytes empty = Written<Binding::GameMixedBind>(Game::Mixed());
  // Bits 12 to 15 are blob, tags, items and itemList, and 0x01 in the third byte is counts. Each
  // contributes a count of 0, hence the five zero bytes. `wide` is a structure with no field set,
  // so its bit stays clear.
  EXPECT_EQ(empty, (Bytes{0x00, 0x10 | 0x20 | 0x40 | 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

// A count read from the body must be checked against the bytes that are left before memory is
// reserved for it. Otherwise a body of six bytes could ask for about 8 GB of 32-bit scores.
TEST(GeneratedBindingTest, HostileCountsFailBeforeAnythingIsMade) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      // scores: a count of 2^31 - 1 elements in a 6-byte body.
      {"array count", {0x04, 0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
      // bag: a negative count, then nothing.
      {"map count runs past the end", {0x40, 0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
      // The mask announces a name that is not there.
      {"missing member", {0x02}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Segment stream(Net::System::MakeSharedBytes(c.bytes));
    // EXPECT_THROW also accepts types derived from the one named, so the test does not fix which
    // kind of exception each case raises.
    EXPECT_THROW(Binding::GameHeroBind().Read(stream), Net::Rt::Exception);
  }
}

// A collection bound on its own has no presence mask, just a count followed by the element bodies.
// For two heroes: 01 02 is the count, 00 the first hero's empty mask, and 01 01 01 the second
// hero's mask and hp.
TEST(GeneratedBindingTest, ArrayAndListBindingsCarryElementsWithTheirMasks) {
  std::vector<Game::Hero> heroes(2);
  heroes[1].hp = 1;
  EXPECT_EQ(Written<Binding::GameHeroArrayBind>(heroes),
            (Bytes{0x01, 0x02, 0x00, 0x01, 0x01, 0x01}));
  Net::Rt::List<Game::Hero> list;
  list.Add(heroes[1]);
  EXPECT_EQ(Written<Binding::GameHeroGenericBind>(list), (Bytes{0x01, 0x01, 0x01, 0x01, 0x01}));
  EXPECT_EQ(ReadBack<Binding::GameHeroGenericBind>(Bytes{0x01, 0x01, 0x01, 0x01, 0x01})[0].hp, 1);
}

// After its mask byte, the hero's bag uses this same layout. Here the map is the whole body, so
// the bytes start directly with the count.
TEST(GeneratedBindingTest, MapBindingFileWritesTheMapLikeTheMember) {
  Net::System::MyDictionary<std::int32_t, Game::Item> bag;
  Game::Item item;
  item.id = 1;
  bag.Add(3, item);
  // count 1, key 3, the item's mask and id.
  EXPECT_EQ(Written<Dictionary_SystemInt32_GameItemBind_Bind>(bag),
            (Bytes{0x01, 0x01, 0x01, 0x03, 0x01, 0x01, 0x01}));
  const auto back = ReadBack<Dictionary_SystemInt32_GameItemBind_Bind>(
      Bytes{0x01, 0x01, 0x01, 0x03, 0x01, 0x01, 0x01});
  EXPECT_EQ(back.Count(), 1);
}

TEST(GeneratedBindingTest, ProviderListsEachTypeItsArrayAndItsListThenTheMaps) {
  const Binding::GeneratedBindingType provider;
  EXPECT_EQ(provider.SortingOrder(), 1);
  using Map = Net::System::MyDictionary<std::int32_t, Game::Item>;
  using Counts = Net::System::MyDictionary<std::string, std::int32_t>;
  // The order is part of the contract, because the registry numbers the types by their position
  // here. A map follows the group of the type that has it as a member: the item map after Hero's
  // three entries, the string map after Mixed's.
  const std::vector<std::pair<const Net::Rt::Type*, std::string>> expected = {
      {TypeOf<Game::Item>(), "Binding.GameItemBind"},
      {TypeOf<std::vector<Game::Item>>(), "Binding.GameItemArrayBind"},
      {TypeOf<Net::Rt::List<Game::Item>>(), "Binding.GameItemGenericBind"},
      {TypeOf<Game::Hero>(), "Binding.GameHeroBind"},
      {TypeOf<std::vector<Game::Hero>>(), "Binding.GameHeroArrayBind"},
      {TypeOf<Net::Rt::List<Game::Hero>>(), "Binding.GameHeroGenericBind"},
      {TypeOf<Map>(), "Dictionary_SystemInt32_GameItemBind_Bind"},
      {TypeOf<Game::Wide>(), "Binding.GameWideBind"},
      {TypeOf<std::vector<Game::Wide>>(), "Binding.GameWideArrayBind"},
      {TypeOf<Net::Rt::List<Game::Wide>>(), "Binding.GameWideGenericBind"},
      {TypeOf<Game::Empty>(), "Binding.GameEmptyBind"},
      {TypeOf<std::vector<Game::Empty>>(), "Binding.GameEmptyArrayBind"},
      {TypeOf<Net::Rt::List<Game::Empty>>(), "Binding.GameEmptyGenericBind"},
      {TypeOf<Game::Mixed>(), "Binding.GameMixedBind"},
      {TypeOf<std::vector<Game::Mixed>>(), "Binding.GameMixedArrayBind"},
      {TypeOf<Net::Rt::List<Game::Mixed>>(), "Binding.GameMixedGenericBind"},
      {TypeOf<Counts>(), "Dictionary_SystemString_SystemInt32_Bind"},
      {TypeOf<Game::Tuned>(), "Binding.GameTunedBind"},
      {TypeOf<std::vector<Game::Tuned>>(), "Binding.GameTunedArrayBind"},
      {TypeOf<Net::Rt::List<Game::Tuned>>(), "Binding.GameTunedGenericBind"},
  };
  // Must stop the test on a mismatch, since the loop indexes the provider's list up to the
  // expected size.
  ASSERT_EQ(provider.BindTypes().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].second);
    // Types are compared by the address of their Type object, so TypeOf has to yield the same
    // pointer here and in the provider.
    EXPECT_EQ(provider.BindTypes()[i].first, expected[i].first);
    EXPECT_EQ(provider.BindTypes()[i].second.FullName(), expected[i].second);
  }
}

// The generated provider has a name of its own: next to the framework's it
// stands for the game's types, and handing in the framework's is refused.
TEST(GeneratedBindingTest, GeneratedAndFrameworkProvidersDoNotCollide) {
  // Both providers live in the namespace Binding and are used side by side here, which works only
  // while their class names differ.
  const Binding::GeneratedBindingType game;
  const Binding::BindingType framework;
  EXPECT_EQ(game.BindTypes()[0].first, TypeOf<Game::Item>());
  EXPECT_EQ(framework.BindTypes()[0].first, TypeOf<Net::Vector2>());
  EXPECT_THROW(NetConvertFast2::AddProvider(std::make_shared<const Binding::BindingType>()),
               Net::Rt::InvalidOperationException);
}

// Works on the registry shared by the whole process: add the provider, call Init to rebuild the
// numbering, then look types up.
TEST(GeneratedBindingTest, ProviderGivesTheRegistryItsTypesAfterTheBuiltIns) {
  const auto provider = std::make_shared<const Binding::GeneratedBindingType>();
  NetConvertFast2::AddProvider(provider);
  NetConvertFast2::Init();
  // The provider's first entry gets 96 and the rest follow in list order: List<Hero> is entry 5,
  // so 96 + 5 = 101, and the item map is entry 6, so 102. Adding a built-in type or reordering the
  // provider's list shifts these numbers.
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Item>()), 96);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<Game::Hero>>()), 101);
  EXPECT_EQ(
      NetConvertFast2::TypeToIndex(TypeOf<Net::System::MyDictionary<std::int32_t, Game::Item>>()),
      102);

  const Game::Hero hero = FullHero();
  const auto segment = NetConvertFast2::SerializeObject(hero);
  // Count gives the length of the message, so the copy stops there and does not rely on the buffer
  // being exactly that long.
  const Bytes bytes(segment->Buffer->begin(), segment->Buffer->begin() + segment->Count);
  // Going through the registry adds no header or type number: the bytes equal those of the binding
  // called directly.
  EXPECT_EQ(bytes, Written<Binding::GameHeroBind>(hero));
  const Game::Hero back = NetConvertFast2::DeserializeObject<Game::Hero>(*segment, true);
  EXPECT_EQ(back.name, "Ayla");

  // Takes the provider out and rebuilds, so that later tests in this process see the registry
  // without it. The checks above are EXPECTs for this reason too: a failing ASSERT would return
  // early and leave the provider registered.
  NetConvertFast2::RemoveProvider(provider);
  NetConvertFast2::Init();
}

}  // namespace
