/*
 * Pins the byte format of the reflection serialiser, its type table and its behaviour on bad
 * input. An object's body is a mask of the members present, followed by those members in the order
 * they were described; integers carry a length byte before their low-order bytes. Body and Read
 * wrap WriteObject and ReadObject over fresh segments, so many tests compare a body with literal
 * bytes and then read it back. The type table is static and shared by all tests, so the fixture
 * calls Init before each one, and a test registers what it needs after that.
 */
#include "serialization/NetConvertBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "containers/HashSetSafe.h"
#include "containers/MyDictionary.h"
#include "core/log/NDebug.h"
#include "core/math/Vector3.h"
#include "network/share/OperationList.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/TypeBuilder.h"

namespace Game {

enum class Small : std::uint8_t { None = 0, Three = 3 };

struct Item {
  int id = 0;
  std::string label;
  bool operator==(const Item&) const = default;
};

struct Bag {
  Net::Rt::List<std::shared_ptr<Item>> items;
};

struct Sample {
  float f = 0;
  double d = 0;
  std::string text;
  Small mood = Small::None;
  int hidden = 0;
};

struct Unit {
  // Makes Unit polymorphic, which the dynamic cast to Hero in the derived-type test requires.
  virtual ~Unit() = default;
  int hp = 0;
};
struct Hero : Unit {
  int level = 0;
};
struct Party {
  std::shared_ptr<Unit> leader;
};
struct Wrapper {
  Item inner;  // nested structure-like value of a described type
};

struct Scores {
  Net::System::MyDictionary<std::string, std::int32_t> byName;
};

// Each link nests one body deeper than the last, which gives the depth limit something to count.
struct Chain {
  std::shared_ptr<Chain> next;
};

struct Tags {
  Net::System::HashSetSafe<std::int32_t> ids;
  Net::System::HashSetSafe<std::shared_ptr<Item>> items;
};

// Members that do not start at zero: a body reads into a new Tuned.
struct Tuned {
  int hp = 100;
  bool visible = true;
  std::string title = "hero";
  Small mood = Small::Three;
  std::vector<std::int32_t> marks{1, 2};
  int plain = 0;
};

}  // namespace Game

NET_TYPE(Game::Tuned, "Game.Tuned") {
  using Game::Tuned;
  b.Field("hp", &Tuned::hp)
      .Field("visible", &Tuned::visible)
      .Field("title", &Tuned::title)
      .Field("mood", &Tuned::mood)
      .Field("marks", &Tuned::marks)
      .Field("plain", &Tuned::plain);
}

// An enum needs no more than its name described; its values travel as numbers.
NET_TYPE(Game::Small, "Game.Small") {}
// Types described with Class are held through shared pointers in these tests; Sample, Tuned and
// Wrapper leave it out and are passed as plain values.
NET_TYPE(Game::Item, "Game.Item") {
  b.Class().Field("id", &Game::Item::id).Field("label", &Game::Item::label);
}
NET_TYPE(Game::Bag, "Game.Bag") { b.Class().Field("items", &Game::Bag::items); }
NET_TYPE(Game::Sample, "Game.Sample") {
  b.Field("f", &Game::Sample::f)
      .Field("d", &Game::Sample::d)
      .Field("text", &Game::Sample::text)
      .Field("mood", &Game::Sample::mood)
      .Field("hidden", &Game::Sample::hidden)
      .Mark("NonSerialized");
}
NET_TYPE(Game::Unit, "Game.Unit") { b.Class().Field("hp", &Game::Unit::hp); }
NET_TYPE(Game::Hero, "Game.Hero") {
  // Links Hero to Unit's description, through which the inherited hp travels along with level.
  b.Class().Base<Game::Unit>().Field("level", &Game::Hero::level);
}
NET_TYPE(Game::Party, "Game.Party") { b.Class().Field("leader", &Game::Party::leader); }
NET_TYPE(Game::Wrapper, "Game.Wrapper") { b.Field("inner", &Game::Wrapper::inner); }
NET_TYPE(Game::Scores, "Game.Scores") { b.Class().Field("byName", &Game::Scores::byName); }
NET_TYPE(Game::Chain, "Game.Chain") { b.Class().Field("next", &Game::Chain::next); }
NET_TYPE(Game::Tags, "Game.Tags") {
  b.Class().Field("ids", &Game::Tags::ids).Field("items", &Game::Tags::items);
}

namespace {

using Net::Serialize::NetConvertBinary;
using Net::System::Segment;
using Bytes = std::vector<std::uint8_t>;

// Writes obj's body into a fresh segment and returns the bytes.
Bytes Body(const Net::Rt::Object& obj, bool recordType = false, bool ignore = true) {
  Segment segment(Net::System::MakeSharedBytes(4096));
  NetConvertBinary::WriteObject(segment, obj.Type(), obj, recordType, ignore);
  // Cut at the write position, since the buffer itself is larger than what was written.
  return Bytes(segment.Buffer->begin(), segment.Buffer->begin() + segment.Position);
}

// The segment spans exactly the given bytes, so a body that claims more than it has runs into the
// end. Both flags must match those used for writing.
Net::Rt::Object Read(const Bytes& bytes, const Net::Rt::Type* type, bool recordType = false,
                     bool ignore = true) {
  Segment segment(Net::System::MakeSharedBytes(bytes), 0, static_cast<int>(bytes.size()), false);
  return NetConvertBinary::ReadObject(segment, type, recordType, ignore);
}

class NetConvertBinaryTest : public ::testing::Test {
 protected:
  // Puts the table back to its built-in types, so registrations made by one test do not reach the
  // next.
  void SetUp() override { NetConvertBinary::Init(); }
};

// The index is written into serialised data as the type's tag, so these numbers are part of the
// format. A type inserted in the middle of the table would shift the ones after it and make stored
// data name other types.
TEST_F(NetConvertBinaryTest, BuiltInTableHasItsFixedIndices) {
  using Net::Rt::TypeOf;
  EXPECT_EQ(NetConvertBinary::TypeCount(), 79);
  struct Case {
    const Net::Rt::Type* type;
    std::uint16_t index;
  } cases[] = {
      {TypeOf<std::int16_t>(), 0},
      {TypeOf<std::string>(), 10},
      {NetConvertBinary::IndexToType(15), 15},
      {TypeOf<std::vector<std::int16_t>>(), 17},
      {TypeOf<std::vector<Net::Rt::Decimal>>(), 31},
      {TypeOf<Net::Rt::List<std::int16_t>>(), 32},
      {TypeOf<Net::Rt::List<std::vector<std::int16_t>>>(), 47},
      {TypeOf<Net::Vector2>(), 62},
      {TypeOf<Net::Vector3>(), 63},
      {TypeOf<Net::Share::Operation>(), 76},
      {TypeOf<Net::Share::OperationList>(), 78},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(NetConvertBinary::TypeToIndex(c.type), c.index);
  }
  EXPECT_EQ(NetConvertBinary::IndexToType(15)->FullName(), "System.DBNull");
  // The last built-in index is 78; one past it gives null and does not throw.
  EXPECT_EQ(NetConvertBinary::IndexToType(79), nullptr);
}

TEST_F(NetConvertBinaryTest, GoldenBodies) {
  // In "unit x" the mask 0x01 names the first member, then comes length 4 and 1.0f (0x3F800000),
  // low byte first. The zero members are left out. A top-level zero has no mask to mark it absent,
  // so it is written as length 1 and value 0. The enum is the fourth described member, hence mask
  // 0x08, then length 1 and value 3.
  struct Case {
    const char* what;
    Net::Rt::Object value;
    Bytes bytes;
  } cases[] = {
      {"zero vector", Net::Vector3(0, 0, 0), {0x00}},
      {"unit x", Net::Vector3(1, 0, 0), {0x01, 0x04, 0x00, 0x00, 0x80, 0x3F}},
      {"top-level zero int", std::int32_t{0}, {0x01, 0x00}},
      {"top-level empty text", std::string(), {0x01, 0x00}},
      {"top-level empty array", std::vector<std::int32_t>{}, {0x00}},
      {"default operation", Net::Share::Operation(), {0x70, 0x00, 0x00, 0x00, 0x00}},
      {"list of frame 7", Net::Share::OperationList(7), {0x01, 0x01, 0x07}},
      {"enum of 8 bits", Game::Sample{0, 0, "", Game::Small::Three, 0}, {0x08, 0x01, 0x03}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes body = Body(c.value);
    EXPECT_EQ(body, c.bytes);
    const Net::Rt::Object back = Read(body, c.value.Type());
    if (c.value.Type()->IsArray()) {
      EXPECT_TRUE(back.IsNull());  // an empty top-level array reads back as nothing
    } else {
      // Writing the value again and comparing bytes checks the read without an equality operator
      // on each type.
      EXPECT_EQ(Body(back), c.bytes);
    }
  }
}

// Serialize puts the type's index before the body: 0x01 0x3F is index 63 in one byte, the place of
// Vector3 in the table, and the rest is the "unit x" body.
TEST_F(NetConvertBinaryTest, SerializeTagsTheTypeIndex) {
  auto segment = NetConvertBinary::Serialize(Net::Vector3(1, 0, 0));
  ASSERT_TRUE(segment);
  const Bytes bytes(segment->Buffer->begin(), segment->Buffer->begin() + segment->Count);
  EXPECT_EQ(bytes, (Bytes{0x01, 0x3F, 0x01, 0x04, 0x00, 0x00, 0x80, 0x3F}));
  // Reading begins at the position, so it is set to the tag. Deserialize is given no type and
  // takes it from there.
  segment->Position = 0;
  const auto back = NetConvertBinary::Deserialize(*segment);
  EXPECT_EQ(back.As<Net::Vector3>().x, 1);
  // A null object yields no segment, so callers have to check the result before using it.
  EXPECT_EQ(NetConvertBinary::Serialize(Net::Rt::Object()), nullptr);
}

TEST_F(NetConvertBinaryTest, FloatDefaultsAndTextMembers) {
  Game::Sample s;
  s.f = -0.0f;
  s.d = std::nan("");
  s.text = "";
  // -0.0 is absent, NaN present, empty text absent, the marked member gone.
  const Bytes body = Body(s);
  // Only bit 1, for d, is set. -0.0 equals the default 0.0 and is left out, so its sign is lost on
  // reading; NaN is unequal to everything, the default included, and is written.
  EXPECT_EQ(body[0], 0x02);
  const auto back = Read(body, Net::Rt::TypeOf<Game::Sample>()).As<Game::Sample>();
  EXPECT_FALSE(std::signbit(back.f));
  EXPECT_TRUE(std::isnan(back.d));
  // Four of the five described fields; the marked one is not a member for the serialiser.
  EXPECT_EQ(NetConvertBinary::GetMembers(Net::Rt::TypeOf<Game::Sample>())->size(), 4u);
}

// A member equal to its value in a new object is left out; any other,
// zero included, is written.
TEST_F(NetConvertBinaryTest, MembersWithNonZeroInitialisersRoundTrip) {
  // Nothing differs from a new object, so the body is one empty mask byte.
  EXPECT_EQ(Body(Game::Tuned()), Bytes{0});
  Game::Tuned zeroed;
  zeroed.hp = 0;
  zeroed.visible = false;
  zeroed.title.clear();
  zeroed.mood = Game::Small::None;
  zeroed.marks.clear();
  const Bytes body = Body(zeroed);
  // Bits 0 to 4 stand for the five changed members. Bit 5, for plain, is clear because 0 is its
  // value in a new object. Leaving out the zeros instead would bring back hp 100 and marks {1, 2}.
  EXPECT_EQ(body[0], 0x1F);
  const auto back = Read(body, Net::Rt::TypeOf<Game::Tuned>()).As<Game::Tuned>();
  EXPECT_EQ(back.hp, 0);
  EXPECT_FALSE(back.visible);
  EXPECT_TRUE(back.title.empty());
  EXPECT_EQ(back.mood, Game::Small::None);
  EXPECT_TRUE(back.marks.empty());
  EXPECT_EQ(back.plain, 0);
}

TEST_F(NetConvertBinaryTest, ListOfClassesKeepsNullsInTheMiddle) {
  Game::Bag bag;
  bag.items.Add(std::make_shared<Game::Item>(Game::Item{1, ""}));
  bag.items.Add(nullptr);
  bag.items.Add(std::make_shared<Game::Item>(Game::Item{2, ""}));
  const auto obj = Net::Rt::Object(std::make_shared<Game::Bag>(bag));
  const Bytes body = Body(obj);
  // Mask 0x01 for items, 0x01 0x03 for a count of three, then 0x05: bits 0 and 2 say which
  // elements are present. Only those two have bodies, each a mask for id, length 1 and the id; the
  // empty labels are left out.
  EXPECT_EQ(body, (Bytes{0x01, 0x01, 0x03, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02}));
  const auto back = Read(body, obj.Type()).As<std::shared_ptr<Game::Bag>>();
  ASSERT_EQ(back->items.Count(), 3);
  EXPECT_EQ(back->items[0]->id, 1);
  EXPECT_EQ(back->items[1], nullptr);
  EXPECT_EQ(back->items[2]->id, 2);
}

TEST_F(NetConvertBinaryTest, MapsWriteCountThenPairs) {
  auto scores = std::make_shared<Game::Scores>();
  scores->byName.Add("a", 1);
  const auto obj = Net::Rt::Object(scores);
  const Bytes body = Body(obj);
  // After the mask and the count of one comes the key: 0x02 0x01 0x00 is its length 1 held in two
  // bytes, then 0x61 for "a". The value 1 follows as length 1 and value 1.
  EXPECT_EQ(body, (Bytes{0x01, 0x01, 0x01, 0x02, 0x01, 0x00, 0x61, 0x01, 0x01}));
  const auto back = Read(body, obj.Type()).As<std::shared_ptr<Game::Scores>>();
  EXPECT_EQ(back->byName.Item("a"), 1);
  // A key present twice in the input fails as the map's Add does.
  const Bytes twice{0x01, 0x01, 0x02, 0x02, 0x01, 0x00, 0x61,
                    0x01, 0x01, 0x02, 0x01, 0x00, 0x61, 0x00};
  // The second pair repeats key "a" and gives its value as length 0. Keeping either of the two
  // silently would hide damaged input.
  EXPECT_ANY_THROW(Read(twice, obj.Type()));
}

TEST_F(NetConvertBinaryTest, SetsTravelAsListsAndComeBackAsSets) {
  auto tags = std::make_shared<Game::Tags>();
  tags->ids.Add(4);
  tags->ids.Add(9);
  tags->items.Add(std::make_shared<Game::Item>(Game::Item{3, ""}));
  const auto obj = Net::Rt::Object(tags);
  const auto back = Read(Body(obj), obj.Type()).As<std::shared_ptr<Game::Tags>>();
  // Checked by count and membership and not by bytes or position, so the test does not depend on
  // the order in which a set is walked.
  EXPECT_EQ(back->ids.Count(), 2);
  EXPECT_TRUE(back->ids.Contains(4));
  EXPECT_TRUE(back->ids.Contains(9));
  ASSERT_EQ(back->items.Count(), 1);
  // The item read back is a new object, so it is looked at through its id and not searched for by
  // pointer.
  EXPECT_EQ((*back->items.begin())->id, 3);
}

TEST_F(NetConvertBinaryTest, RecordTypeCarriesDerivedTypes) {
  // Registers the member's declared type first, so the failure expected below can only come from
  // the derived one.
  NetConvertBinary::AddSerializeType<Game::Unit>();
  Game::Party party;
  auto hero = std::make_shared<Game::Hero>();
  hero->hp = 5;
  hero->level = 9;
  party.leader = hero;
  const auto obj = Net::Rt::Object(std::make_shared<Game::Party>(party));
  // The derived type is not registered yet: its index cannot be written.
  EXPECT_THROW(Body(obj, true, false), Net::Rt::KeyNotFoundException);
  NetConvertBinary::AddSerializeType<Game::Hero>();
  const Bytes body = Body(obj, true, false);
  // The flags repeat those of the write: recordType decides whether type indices stand in the
  // bytes, and the reader has to expect them in the same places.
  const auto back = Read(body, obj.Type(), true, false).As<std::shared_ptr<Game::Party>>();
  // The member is declared as Unit; this shows that a real Hero was built and not a Unit holding
  // the hp alone.
  auto asHero = std::dynamic_pointer_cast<Game::Hero>(back->leader);
  ASSERT_TRUE(asHero);
  EXPECT_EQ(asHero->level, 9);
  EXPECT_EQ(asHero->hp, 5);
}

TEST_F(NetConvertBinaryTest, RegistrationRulesAndFailureTexts) {
  NetConvertBinary::AddSerializeType<Game::Item>();
  // Registering a type twice throws and names it. FAIL ends the test if no exception comes.
  try {
    NetConvertBinary::AddSerializeType<Game::Item>();
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "已经添加Game.Item键，不需要添加了!");
  }
  const int before = NetConvertBinary::TypeCount();
  // Unlike AddSerializeType, this accepts a type that is already in the table and leaves the count
  // as it was.
  NetConvertBinary::AddBaseType<Game::Item>();
  EXPECT_EQ(NetConvertBinary::TypeCount(), before);
  // Init drops the registered Item again, so looking it up below has to fail.
  NetConvertBinary::Init();
  EXPECT_EQ(NetConvertBinary::TypeCount(), 79);
  try {
    NetConvertBinary::TypeToIndex(Net::Rt::TypeOf<Game::Item>());
    FAIL();
  } catch (const Net::Rt::KeyNotFoundException& e) {
    EXPECT_STREQ(e.what(),
                 "没有注册[Game.Item]类为序列化对象, "
                 "请使用NetConvertBinary.AddSerializeType<Game.Item>()进行注册类型!");
  }
  // A nested value of an unregistered declared type fails unless ignored.
  Game::Wrapper w;
  w.inner.id = 4;
  Segment segment(Net::System::MakeSharedBytes(64));
  try {
    // The last argument turns the ignoring off. Wrapper is not registered either, yet the error
    // names Item: it is the nested member's declared type that is checked here.
    NetConvertBinary::WriteObject(segment, Net::Rt::TypeOf<Game::Wrapper>(), w, false, false);
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("你没有标记此类[Game.Item]为可序列化!"),
              std::string::npos);
  }
}

// SerializeObject meets the same failure that makes WriteObject throw, but logs it and returns, so
// its caller gets no exception.
TEST_F(NetConvertBinaryTest, SerializeObjectLogsFailuresAndKeepsWhatWasWritten) {
  std::vector<std::string> errors;
  Net::Event::NDebug::LogAction sink([&](const std::string& line) { errors.push_back(line); });
  Net::Event::NDebug::AddLogErrorHandle(sink);
  Game::Wrapper w;
  Segment segment(Net::System::MakeSharedBytes(64));
  NetConvertBinary::SerializeObject(segment, w, false, false);
  // Removed before the first assertion that can leave the test, because the sink refers to the
  // local errors.
  Net::Event::NDebug::RemoveLogErrorHandle(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("序列化:"), std::string::npos);
  EXPECT_NE(errors[0].find("出错 详细信息:"), std::string::npos);
  // The count is brought up to the write position even though the write failed.
  EXPECT_EQ(segment.Count, segment.Position);
}

TEST_F(NetConvertBinaryTest, HostileInputFailsWithoutAllocating) {
  // Both counts are four-byte values after a valid mask: 0xFF 0xFF 0xFF 0x7F is 2147483647 with
  // the low byte first, and four times 0xFF is -1. The empty input lacks even the mask byte. Which
  // exception comes is left open.
  struct Case {
    const char* why;
    Bytes bytes;
  } cases[] = {
      {"count far past the end", {0x01, 0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"truncated mask", {}},
      {"negative count", {0x01, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_ANY_THROW(Read(c.bytes, Net::Rt::TypeOf<std::shared_ptr<Game::Bag>>()));
  }
}

TEST_F(NetConvertBinaryTest, ListOfNullsTakesOneMaskBitPerElement) {
  Game::Bag bag;
  for (int i = 0; i < 20; ++i) bag.items.Add(nullptr);
  bag.items.Add(std::make_shared<Game::Item>(Game::Item{7, ""}));
  const auto obj = Net::Rt::Object(std::make_shared<Game::Bag>(bag));
  // The 21 elements need 21 presence bits, which makes three mask bytes; element 20 is bit 4 of
  // the third, hence 0x10. After the count just six bytes remain, so a check that demands one byte
  // per element would wrongly refuse this list.
  const Bytes body = Body(obj);
  // Mask, count 21, three mask bytes, one body: fewer bytes than elements.
  EXPECT_EQ(body, (Bytes{0x01, 0x01, 0x15, 0x00, 0x00, 0x10, 0x01, 0x01, 0x07}));
  const auto back = Read(body, obj.Type()).As<std::shared_ptr<Game::Bag>>();
  ASSERT_EQ(back->items.Count(), 21);
  EXPECT_EQ(back->items[0], nullptr);
  EXPECT_EQ(back->items[20]->id, 7);
}

TEST_F(NetConvertBinaryTest, CountsAndNestingFollowTheInputLimits) {
  NetConvertBinary::AddSerializeType<std::shared_ptr<Game::Chain>>();
  auto bag = [](int items) {
    auto b = std::make_shared<Game::Bag>();
    for (int i = 0; i < items; ++i) b->items.Add(std::make_shared<Game::Item>(Game::Item{i, ""}));
    return Net::Rt::Object(b);
  };
  auto scores = [](int entries) {
    auto s = std::make_shared<Game::Scores>();
    // Keys are "a", "b", "c" and so on, distinct for the few entries used here, as a repeated key
    // would make the map fail.
    for (int i = 0; i < entries; ++i) s->byName.Add(std::string(1, static_cast<char>('a' + i)), i);
    return Net::Rt::Object(s);
  };
  auto chain = [](int links) {
    auto head = std::make_shared<Game::Chain>();
    // The head counts as the first link, so the loop starts at 1 and chain(3) gives three nested
    // bodies.
    for (int i = 1; i < links; ++i) head = std::make_shared<Game::Chain>(Game::Chain{head});
    return Net::Rt::Object(head);
  };
  struct Row {
    const char* name;
    Net::Rt::Object value;
    bool fails;
  } rows[] = {
      {"list at the cap", bag(2), false},     {"list past the cap", bag(3), true},
      {"map at the cap", scores(2), false},   {"map past the cap", scores(3), true},
      {"three bodies deep", chain(3), false}, {"four bodies deep", chain(4), true},
  };
  Net::Rt::InputLimits limits;
  // The limits are inclusive: two elements and three nested bodies still pass, and one more of
  // either fails.
  limits.MaxElements = 2;
  limits.MaxDepth = 3;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes body = Body(row.value);  // written under the default limits
    // Lives until the end of this round, so the next row's body is written under the default
    // limits again. Moved above Body, it would make the row that nests too deep fail already while
    // writing.
    const Net::Rt::InputLimits::Scope lowered(limits);
    if (!row.fails) {
      EXPECT_NO_THROW(Read(body, row.value.Type()));
    } else if (std::string(row.name).find("deep") != std::string::npos) {
      // Rows are sorted into depth and count cases by the word "deep" in their name, so a renamed
      // row could be checked against the wrong exception.
      try {
        Read(body, row.value.Type());
        // Not fatal, so the writing check below still runs.
        ADD_FAILURE() << "read past the depth limit";
      } catch (const Net::Rt::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "序列化嵌套太深!");
      }
      Segment out(Net::System::MakeSharedBytes(4096));
      // The depth limit holds for writing too, and with the same exception type.
      EXPECT_THROW(NetConvertBinary::WriteObject(out, row.value.Type(), row.value, false, true),
                   Net::Rt::InvalidOperationException);
    } else {
      // A count past the cap fails as an index out of range, unlike the depth limit, which is an
      // invalid operation.
      EXPECT_THROW(Read(body, row.value.Type()), Net::Rt::IndexOutOfRangeException);
    }
  }
}

}  // namespace
