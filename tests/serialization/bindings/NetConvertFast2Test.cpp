// The binding registry: indices in registration order, the registration
// rules, providers, and the single-value entry points with their failures.
#include "serialization/NetConvertFast2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/log/NDebug.h"
#include "core/math/Color.h"
#include "core/math/Color32.h"
#include "core/math/Quaternion.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/stream/BufferPool.h"
#include "network/share/OperationList.h"
#include "platform/engine/Color.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/BindingType.h"
#include "serialization/DBNull.h"
#include "serialization/FieldMask.h"
#include "serialization/NetShareOperationListBind.h"

namespace Game {
enum class Mood : std::int32_t { Calm = 0, Angry = 7 };
// High is above 127, so its body 01 C8 shows that the value is carried as an unsigned byte.
enum class Level : std::uint8_t { Low = 1, High = 200 };
enum class Tag : std::int16_t { Minus = -2 };
enum class Kind : std::int32_t { One = 1 };
enum class Lonely : std::int32_t {};  // its array and list are never described
// Records a test provider binds; none of them has a framework binding.
struct Alpha {
  std::int32_t v = 0;
};
// The derived records reuse the field v, so OneFieldBind fits them as well; the registry still
// gives each its own entry.
struct Beta : Alpha {};
struct Gamma : Alpha {};
struct Delta : Alpha {};
// Has a descriptor but is given no binding in these tests, so lookups can fail and still quote a
// type name.
struct Unbound {
  std::int32_t v = 0;
};
// The virtual destructor makes the type polymorphic, so a Hero held through a pointer to Unit can
// be told apart at run time.
struct Unit {
  virtual ~Unit() = default;
  std::int32_t hp = 0;
};
struct Hero : Unit {};
}  // namespace Game

// These descriptors supply the type names that the expected failure texts quote, such as
// Game.Mood.
NET_TYPE(Game::Mood, "Game.Mood") {}
NET_TYPE(Game::Level, "Game.Level") {}
NET_TYPE(Game::Tag, "Game.Tag") {}
NET_TYPE(Game::Kind, "Game.Kind") {}
NET_TYPE(Game::Lonely, "Game.Lonely") {}
NET_TYPE(Game::Alpha, "Game.Alpha") { b.Field("v", &Game::Alpha::v); }
NET_TYPE(Game::Beta, "Game.Beta") { b.Field("v", &Game::Beta::v); }
NET_TYPE(Game::Gamma, "Game.Gamma") { b.Field("v", &Game::Gamma::v); }
NET_TYPE(Game::Delta, "Game.Delta") { b.Field("v", &Game::Delta::v); }
NET_TYPE(Game::Unbound, "Game.Unbound") { b.Field("v", &Game::Unbound::v); }
NET_TYPE(Game::Unit, "Game.Unit") { b.Field("hp", &Game::Unit::hp); }
// Hero is described but never bound, which lets a test look it up by name and find no entry.
NET_TYPE(Game::Hero, "Game.Hero") { b.Base<Game::Unit>(); }

namespace {

using Net::Rt::Object;
using Net::Rt::TypeOf;
using Net::Serialize::BindType;
using Net::Serialize::BindTypeList;
using Net::Serialize::IBindingType;
using Net::Serialize::NetConvertFast2;
using Net::System::Segment;
using Bytes = std::vector<std::uint8_t>;

// A generated-style binding of a one-field record: mask 0x01 v (compact).
template <typename T>
struct OneFieldBind final : Net::Serialize::ISerialize<T> {
  // The mask stands ahead of the field, but its bits are known only once the field has been looked
  // at. A v of 300 gives 01 02 2C 01: mask, byte count, then the low and high byte. A v of 0 gives
  // just the mask 00.
  void Write(const T& value, Segment& stream) const override {
    Net::Serialize::FieldMask<1> mask;
    // The start has to be taken before a field is written, as End uses it to place the mask.
    const auto start = Net::Serialize::FieldMask<1>::Begin(stream);
    if (value.v != 0) {
      mask.Set(0);
      stream.Write(value.v);
    }
    mask.End(stream, start);
  }
  // A clear bit means the field was zero when written, and the record's default initialiser
  // supplies that zero.
  T Read(Segment& stream) const override {
    const auto mask = Net::Serialize::FieldMask<1>::Read(stream);
    T value;
    if (mask.Has(0)) value.v = stream.ReadInt32();
    return value;
  }
};

// Binds Game::Unit for shared instances.
struct UnitBind final : Net::Serialize::ISerialize<std::shared_ptr<Game::Unit>> {
  // Writes no mask, unlike OneFieldBind: an hp of 9 is 01 09.
  void Write(const std::shared_ptr<Game::Unit>& value, Segment& stream) const override {
    // Raises the framework's null exception instead of dereferencing the empty pointer.
    if (!value)
      throw Net::Rt::NullReferenceException(
          "Object reference not set to an instance of an object.");
    stream.Write(value->hp);
  }
  std::shared_ptr<Game::Unit> Read(Segment& stream) const override {
    auto unit = std::make_shared<Game::Unit>();
    unit->hp = stream.ReadInt32();
    return unit;
  }
};

// A provider whose order and list are chosen by the test, so that sorting and conflicts can be set
// up case by case.
class TestProvider final : public IBindingType {
 public:
  TestProvider(std::int32_t order, BindTypeList list) : order_(order), list_(std::move(list)) {}
  std::int32_t SortingOrder() const override { return order_; }
  // Returns a reference into the provider, valid only while the provider lives.
  const BindTypeList& BindTypes() const override { return list_; }

 private:
  std::int32_t order_;
  BindTypeList list_;
};

// Builds one list entry that ties T's descriptor to a OneFieldBind for T. The name is free text
// that FullName gives back, which is why the conflict cases can use plain letters.
template <typename T>
BindTypeList::value_type Pair(std::string name) {
  return {TypeOf<T>(), BindType::Of<OneFieldBind<T>>(std::move(name))};
}

// Every test leaves the registry as initialisation makes it.
class NetConvertFast2Test : public ::testing::Test {
 protected:
  // The first initialisation is the process's own and a failure of it is
  // kept for good: make it happen, cleanly, before a test adds providers
  // (ctest runs each test in a fresh process).
  void SetUp() override { NetConvertFast2::TypeCount(); }
  // Providers have to go before Init, or the rebuild would apply them again. Init alone is enough
  // to drop types that a test registered by hand.
  void TearDown() override {
    for (const auto& p : added_) NetConvertFast2::RemoveProvider(p);
    NetConvertFast2::Init();
  }
  // The provider is remembered before it is handed over, so TearDown can remove it. The table does
  // not change until the test calls Init.
  void Add(std::int32_t order, BindTypeList list) {
    auto provider = std::make_shared<const TestProvider>(order, std::move(list));
    added_.push_back(provider);
    NetConvertFast2::AddProvider(provider);
  }

  // Holds the same shared pointers that the registry was given, since removal needs them.
  std::vector<std::shared_ptr<const IBindingType>> added_;
};

// Collects the bare text of every error line.
class ErrorLines {
 public:
  // The sink captures this, so the object must stay where it is for as long as the sink is
  // attached.
  ErrorLines()
      : sink_([this](const Net::Rt::DateTime&, Net::Event::LogType type, const std::string& text) {
          if (type == Net::Event::LogType::Error) lines.push_back(text);
        }) {
    Net::Event::NDebug::AddOutput(sink_);
  }
  // Detaches the sink before the lines it writes to are destroyed; otherwise a later log call
  // would reach a dead object.
  ~ErrorLines() { Net::Event::NDebug::RemoveOutput(sink_); }
  std::vector<std::string> lines;

 private:
  // Kept as a member because the same action that was added has to be passed for removal.
  Net::Event::NDebug::OutputAction sink_;
};

// Copies Count bytes from Offset and ignores Position, so it gives the whole body whether or not
// the segment has been read.
Bytes BytesOf(Segment& s) {
  return Bytes(s.Buffer->begin() + s.Offset, s.Buffer->begin() + s.Offset + s.Count);
}

// Checks a block of three neighbouring indices: the type, its array, then its list. For
// std::int32_t these are 18, 19 and 20. Only the first is also checked in the other direction,
// from index to type.
template <typename T>
void ExpectThree(std::uint16_t first) {
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<T>()), first) << TypeOf<T>()->FullName();
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<std::vector<T>>()), first + 1);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<T>>()), first + 2);
  EXPECT_EQ(NetConvertFast2::IndexToType(first), TypeOf<T>());
}

TEST_F(NetConvertFast2Test, InitialisationNumbersTheBuiltInTypesInOrder) {
  ExpectThree<std::uint8_t>(0);
  ExpectThree<std::int8_t>(3);
  ExpectThree<bool>(6);
  ExpectThree<std::int16_t>(9);
  ExpectThree<std::uint16_t>(12);
  ExpectThree<char16_t>(15);
  ExpectThree<std::int32_t>(18);
  ExpectThree<std::uint32_t>(21);
  ExpectThree<float>(24);
  ExpectThree<std::int64_t>(27);
  ExpectThree<std::uint64_t>(30);
  ExpectThree<double>(33);
  ExpectThree<std::string>(36);
  ExpectThree<Net::Rt::DateTime>(39);
  ExpectThree<Net::Rt::Decimal>(42);
  ExpectThree<Net::Serialize::DBNull>(45);
  ExpectThree<Net::Vector2>(48);
  ExpectThree<Net::Vector3>(51);
  ExpectThree<Net::Vector4>(54);
  ExpectThree<Net::Quaternion>(57);
  ExpectThree<Net::Rect>(60);
  ExpectThree<Net::Color>(63);
  ExpectThree<Net::Color32>(66);
  ExpectThree<VentorEngine::Vector2>(69);
  ExpectThree<VentorEngine::Vector3>(72);
  ExpectThree<VentorEngine::Vector4>(75);
  ExpectThree<VentorEngine::Quaternion>(78);
  ExpectThree<VentorEngine::Rect>(81);
  ExpectThree<VentorEngine::Color>(84);
  ExpectThree<VentorEngine::Color32>(87);
  ExpectThree<Net::Share::Operation>(90);
  ExpectThree<Net::Share::OperationList>(93);
  // 32 types with three entries each give 96, so the valid indices run from 0 to 95.
  EXPECT_EQ(NetConvertFast2::TypeCount(), 96);
  // The first index past the end gives null and not an exception, and so does the largest 16-bit
  // index.
  EXPECT_EQ(NetConvertFast2::IndexToType(96), nullptr);
  EXPECT_EQ(NetConvertFast2::IndexToType(65535), nullptr);
  const auto entry = NetConvertFast2::GetTypeBind(TypeOf<Net::Share::OperationList>());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->hashCode, 93);
  // The cast shows that the entry holds the generated binding class and not a general one.
  EXPECT_NE(dynamic_cast<const Binding::NetShareOperationListBind*>(entry->bind.get()), nullptr);
  // 48 pairs match in number the 16 types from Net::Vector2 at index 48 to OperationList at 93,
  // three entries each.
  EXPECT_EQ(Binding::BindingType().BindTypes().size(), 48u);
}

TEST_F(NetConvertFast2Test, UnregisteredTypeHasNoIndex) {
  try {
    // TypeToIndex raises for a missing type, whereas GetTypeBind further down answers the same
    // question with null.
    NetConvertFast2::TypeToIndex(TypeOf<Game::Unbound>());
    FAIL();
  } catch (const Net::Rt::KeyNotFoundException& e) {
    EXPECT_STREQ(
        e.what(),
        "没有注册[Game.Unbound]类为序列化对象, 请使用序列化生成工具生成Game.Unbound绑定类! "
        "(如果是基类,请联系作者修复!谢谢)");
  }
  EXPECT_EQ(NetConvertFast2::GetTypeBind(TypeOf<Game::Unbound>()), nullptr);
}

TEST_F(NetConvertFast2Test, SerializeObjectGivesTheBareBody) {
  // The body carries no type index, so the reader has to know the type. Position is 0 on return,
  // which leaves the segment ready to be read.
  const auto segment = NetConvertFast2::SerializeObject(true);
  EXPECT_EQ(segment->Count, 1);
  EXPECT_EQ(segment->Position, 0);
  EXPECT_EQ(BytesOf(*segment), Bytes{0x01});
  const auto list = NetConvertFast2::SerializeObject(
      Net::Share::OperationList(5, {Net::Share::Operation(109, std::int32_t{10001})}));
  // Mask 03 marks both batch fields; 01 05 is frame 5 and 01 01 a count of one. The operation
  // follows with its two-byte mask 81 00, command 6D (109) and 02 11 27, which is 0x2711 or 10001.
  EXPECT_EQ(list->ToArray(true),
            (Bytes{0x03, 0x01, 0x05, 0x01, 0x01, 0x81, 0x00, 0x6D, 0x02, 0x11, 0x27}));
  // The boxed form finds the binding from the value inside. Mask 05 has bits 0 and 2 set, so the
  // zero y is left out and only the floats 1 and 2 follow.
  const auto boxed = NetConvertFast2::SerializeObject(Object(Net::Vector3(1, 0, 2)));
  EXPECT_EQ(BytesOf(*boxed),
            (Bytes{0x05, 0x04, 0x00, 0x00, 0x80, 0x3F, 0x04, 0x00, 0x00, 0x00, 0x40}));
}

TEST_F(NetConvertFast2Test, SerializeObjectIntoAStreamAppendsAtPosition) {
  Segment s(Net::System::MakeSharedBytes(16));
  // Starting away from zero shows that the body goes to Position. It takes bytes 3 to 5: mask 09
  // for red and alpha, FF, then 80 for 128, so Position ends at 6.
  s.Position = 3;
  NetConvertFast2::SerializeObject(Net::Color32(255, 0, 0, 128), s);
  EXPECT_EQ(s.Position, 6);
  EXPECT_EQ((*s.Buffer)[3], 0x09);
  EXPECT_EQ((*s.Buffer)[5], 0x80);
}

// A failed serialisation does not throw: it logs one error line and returns a segment of length
// zero, so callers have to look at Count.
TEST_F(NetConvertFast2Test, SerializeFailuresAreLoggedAndGiveAnEmptySegment) {
  struct Case {
    const char* label;
    // Stored as a function so that the call runs inside the loop, once the collector is attached.
    std::function<Net::System::SegmentPtr()> run;
    std::string line;
  };
  // The text between the first colon and the word for failure describes the value. It is the type
  // name for Game::Unbound and empty for the two nulls and the null marker.
  const Case cases[] = {
      {"unregistered type", [] { return NetConvertFast2::SerializeObject(Game::Unbound{3}); },
       "序列化:Game.Unbound出错 详细信息:System.Exception: "
       "请注册或绑定:Game.Unbound类型后才能序列化! (generate its binding with bindgen and hand "
       "the generated provider to NetConvertFast2::AddProvider before the registry's first use, "
       "or call NetConvertFast2::Init() again after adding it; see docs/BINDINGS.md)"},
      {"null instance",
       [] { return NetConvertFast2::SerializeObject(std::shared_ptr<Game::Unit>()); },
       "序列化:出错 详细信息:System.NullReferenceException: Object reference not set to an "
       "instance "
       "of an object."},
      {"null boxed value", [] { return NetConvertFast2::SerializeObject(Object()); },
       "序列化:出错 详细信息:System.NullReferenceException: Object reference not set to an "
       "instance "
       "of an object."},
      // The null marker's binding has nothing to write.
      {"null marker", [] { return NetConvertFast2::SerializeObject(Net::Serialize::DBNull{}); },
       "序列化:出错 详细信息:System.Exception: 错误!基类不能序列化这个类:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new collector for each case keeps the expected count at exactly one line.
    ErrorLines errors;
    const auto segment = c.run();
    EXPECT_EQ(segment->Count, 0);
    EXPECT_EQ(segment->Position, 0);
    EXPECT_TRUE(segment->ToArray(true).empty());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], c.line);
  }
}

TEST_F(NetConvertFast2Test, BodyTooLargeForThePooledSegmentIsLogged) {
  ErrorLines errors;
  Net::Share::Operation big;
  // 70000 bytes do not fit in the pooled segment, so the write raises partway through the body;
  // the result still comes back empty, without the part already written.
  big.buffer = Net::System::MakeSharedBytes(70000);
  const auto segment = NetConvertFast2::SerializeObject(Net::Share::OperationList(1, {big}));
  EXPECT_EQ(segment->Count, 0);
  ASSERT_EQ(errors.lines.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the message is left open.
  EXPECT_EQ(errors.lines[0].rfind("序列化:frame:1 - opers:Net.Share.Operation[]出错 详细信息:"
                                  "System.IndexOutOfRangeException: ",
                                  0),
            0u);
  segment->Dispose();
}

TEST_F(NetConvertFast2Test, DeserializeObjectReadsOneBodyAndCanPushTheSegment) {
  auto pooled = NetConvertFast2::SerializeObject(std::vector<std::int32_t>{1, -1, 70000});
  EXPECT_EQ(NetConvertFast2::DeserializeObject<std::vector<std::int32_t>>(*pooled, false),
            (std::vector<std::int32_t>{1, -1, 70000}));
  EXPECT_EQ(pooled->Position, pooled->Count);
  EXPECT_FALSE(pooled->isDespose);
  // The first read left Position at the end, so the body has to be rewound before it can be read
  // again.
  pooled->Position = 0;
  NetConvertFast2::DeserializeObject<std::vector<std::int32_t>>(*pooled, true);
  EXPECT_TRUE(pooled->isDespose);  // back in the pool

  const Net::Rt::List<std::string> names{"a", "", "名字"};
  auto texts = NetConvertFast2::SerializeObject(names);
  EXPECT_EQ(NetConvertFast2::DeserializeObject<Net::Rt::List<std::string>>(*texts, true), names);

  // A caller's bytes never go to the pool.
  Segment received(Net::System::MakeSharedBytes(Bytes{0x01, 0x01, 0x05}));
  // Mask 01 announces only the frame, and 01 05 is its value. The push flag is set, yet the
  // segment was not taken from the pool.
  EXPECT_EQ(NetConvertFast2::DeserializeObject<Net::Share::OperationList>(received, true).frame,
            5u);
  EXPECT_EQ(received.Position, 3);

  Segment boxed(Net::System::MakeSharedBytes(Bytes{0x09, 0xFF, 0x80}));
  // The descriptor overload returns a boxed value. Mask 09 brings back red FF and alpha 80, which
  // is 128.
  const Object color = NetConvertFast2::DeserializeObject(TypeOf<Net::Color32>(), boxed, false);
  ASSERT_TRUE(color.Is<Net::Color32>());
  EXPECT_EQ(color.As<Net::Color32>().a, 128);
  Segment marker(Net::System::MakeSharedBytes(Bytes{0x07}));
  EXPECT_TRUE(
      NetConvertFast2::DeserializeObject(TypeOf<Net::Serialize::DBNull>(), marker, false).IsNull());
  // Reading the null marker consumes nothing: the byte 07 stays unread.
  EXPECT_EQ(marker.Position, 0);
}

TEST_F(NetConvertFast2Test, DeserializeFailuresReachTheCaller) {
  Segment s(Net::System::MakeSharedBytes(Bytes{0x00}));
  try {
    // Unlike serialising, reading does not log and carry on: the typed and the descriptor overload
    // both throw, with the same text.
    NetConvertFast2::DeserializeObject<Game::Unbound>(s, true);
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "请注册或绑定:Game.Unbound类型后才能反序列化!");
  }
  try {
    NetConvertFast2::DeserializeObject(TypeOf<Game::Unbound>(), s, false);
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "请注册或绑定:Game.Unbound类型后才能反序列化!");
  }
  // A batch whose array count the pooled buffer cannot hold.
  auto pooled = Net::System::BufferPool::Take();
  // Mask 02 announces only the array, and its count is 2^31 - 1 as four little-endian bytes. The
  // read has to fail on that count instead of trusting it.
  const std::uint8_t head[] = {0x02, 0x04, 0xFF, 0xFF, 0xFF, 0x7F};
  pooled->Write(head, 6);
  pooled->Flush();
  EXPECT_THROW(NetConvertFast2::DeserializeObject<Net::Share::OperationList>(*pooled, true),
               Net::Rt::IndexOutOfRangeException);
  EXPECT_FALSE(pooled->isDespose);  // not pushed after a failure
  // After a failed read the segment is still the caller's to give back, even though the push flag
  // was set.
  pooled->Dispose();
  Segment marker(Net::System::MakeSharedBytes(Bytes{}));
  EXPECT_THROW(
      NetConvertFast2::DeserializeObject<std::vector<Net::Serialize::DBNull>>(marker, false),
      Net::Rt::Exception);
}

TEST_F(NetConvertFast2Test, EnumerationsRegisterWithBaseBindings) {
  // New types take the next free indices in call order: 96 for the value, 97 for the array and 98
  // for the list.
  NetConvertFast2::AddSerializeType<Game::Mood>();
  NetConvertFast2::AddSerializeType<std::vector<Game::Mood>>();
  NetConvertFast2::AddSerializeType<Net::Rt::List<Game::Mood>>();
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Mood>()), 96);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<std::vector<Game::Mood>>()), 97);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<Game::Mood>>()), 98);
  try {
    // A second registration raises; it neither replaces the entry nor passes silently.
    NetConvertFast2::AddSerializeType<Game::Mood>();
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "已经添加Game.Mood键，不需要添加了!");
  }
  auto segment = NetConvertFast2::SerializeObject(Game::Mood::Angry);
  EXPECT_EQ(BytesOf(*segment), (Bytes{0x01, 0x07}));
  EXPECT_EQ(NetConvertFast2::DeserializeObject<Game::Mood>(*segment, true), Game::Mood::Angry);

  // Registered by descriptor: a binding over the run-time type, which still
  // serves the typed entry points.
  NetConvertFast2::AddSerializeType(TypeOf<Game::Level>());
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Level>()), 99);
  auto level = NetConvertFast2::SerializeObject(Game::Level::High);
  // The enumeration is written as its number: one byte follows, C8, which is 200.
  EXPECT_EQ(BytesOf(*level), (Bytes{0x01, 0xC8}));
  EXPECT_EQ(NetConvertFast2::DeserializeObject<Game::Level>(*level, true), Game::Level::High);
  Segment boxed(Net::System::MakeSharedBytes(Bytes{0x01, 0x01}));
  const Object low = NetConvertFast2::DeserializeObject(TypeOf<Game::Level>(), boxed, false);
  // The boxed result has to hold the enumeration itself and not its underlying byte, or casting it
  // would fail.
  ASSERT_TRUE(low.Is<Game::Level>());
  EXPECT_EQ(low.As<Game::Level>(), Game::Level::Low);
}

TEST_F(NetConvertFast2Test, RegistrationFailuresNameTheType) {
  try {
    // A class without a binding cannot be registered through this form, whereas an enumeration
    // can.
    NetConvertFast2::AddSerializeType<Game::Unbound>();
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "类型Game.Unbound尚未实现绑定类型,请使用工具生成绑定类型!");
  }
  try {
    // The strict form refuses a type that is already present; the base forms further down accept
    // the same situation.
    NetConvertFast2::AddSerializeType(TypeOf<std::int32_t>());
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "已经添加System.Int32键，不需要添加了!");
  }
  try {
    // The message names the array: it was never described, so no descriptor can be found for it
    // from the element type.
    NetConvertFast2::AddSerializeType3(TypeOf<Game::Lonely>());
    FAIL();
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "类型Game.Lonely[]尚未实现绑定类型,请使用工具生成绑定类型!");
  }
  // Puts the table back whatever the failed calls left in it, so the count of 96 checked at the
  // end is meaningful.
  NetConvertFast2::Init();
  // The base forms skip what is there.
  NetConvertFast2::AddBaseType3<std::int32_t>();
  NetConvertFast2::AddBaseType(TypeOf<std::string>());
  // Without an argument this goes over the built-in base set, which is already there, so the count
  // stays the same.
  NetConvertFast2::AddBaseType();
  EXPECT_EQ(NetConvertFast2::TypeCount(), 96);
  EXPECT_EQ(NetConvertFast2::GetTypeBind(TypeOf<Game::Unbound>()), nullptr);
}

TEST_F(NetConvertFast2Test, BaseFormsByDescriptorPickTheByteStreamEncoding) {
  NetConvertFast2::AddBaseType(TypeOf<Game::Level>());
  NetConvertFast2::AddBaseArrayType(TypeOf<std::vector<Game::Level>>());
  NetConvertFast2::AddBaseListType(TypeOf<Net::Rt::List<Game::Level>>());
  // The list is taken in order: Kind gets 99 and Tag gets 100, after the three Level entries at 96
  // to 98.
  NetConvertFast2::AddSerializeType({TypeOf<Game::Kind>(), TypeOf<Game::Tag>()});
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<Game::Level>>()), 98);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Tag>()), 100);
  auto level = NetConvertFast2::SerializeObject(Object(Game::Level::Low));
  EXPECT_EQ(BytesOf(*level), (Bytes{0x01, 0x01}));
  // The byte stream has no array writer for an enumeration.
  ErrorLines errors;
  // Registration succeeded and a single Level can be written, but the array fails at the write:
  // one logged line and an empty segment.
  EXPECT_EQ(NetConvertFast2::SerializeObject(std::vector<Game::Level>{Game::Level::Low})->Count, 0);
  EXPECT_EQ(errors.lines.size(), 1u);
  Segment s(Net::System::MakeSharedBytes(Bytes{0x01, 0x01, 0x01}));
  try {
    // The three bytes form a readable byte array with one element, so the failure comes from the
    // cast to Game.Level[] and not from the stream.
    NetConvertFast2::DeserializeObject(TypeOf<std::vector<Game::Level>>(), s, false);
    FAIL();
  } catch (const Net::Rt::InvalidCastException& e) {
    EXPECT_STREQ(e.what(), "Unable to cast object of type 'System.Byte[]' to type 'Game.Level[]'.");
  }
  // The array and list forms check the shape of the descriptor they get: a plain enumeration or
  // integer is refused as an argument.
  EXPECT_THROW(NetConvertFast2::AddBaseArrayType(TypeOf<Game::Level>()),
               Net::Rt::ArgumentException);
  EXPECT_THROW(NetConvertFast2::AddBaseListType(TypeOf<std::int32_t>()),
               Net::Rt::ArgumentException);
  // The cast picks the overload that takes a single descriptor.
  EXPECT_THROW(NetConvertFast2::AddSerializeType(static_cast<const Net::Rt::Type*>(nullptr)),
               Net::Rt::ArgumentNullException);
}

TEST_F(NetConvertFast2Test, AddSerializeType3sTakesGenericTypesAlone) {
  // By descriptor, arrays and lists are found among the described types.
  TypeOf<std::vector<Game::Tag>>();
  TypeOf<Net::Rt::List<Game::Tag>>();
  // A generic type takes one index, here 96 for the list of Kind. Tag is not generic, so it brings
  // its array and list along and takes 97 to 99.
  NetConvertFast2::AddSerializeType3s({TypeOf<Net::Rt::List<Game::Kind>>(), TypeOf<Game::Tag>()});
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<Game::Kind>>()), 96);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Tag>()), 97);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<std::vector<Game::Tag>>()), 98);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Rt::List<Game::Tag>>()), 99);
  EXPECT_EQ(NetConvertFast2::TypeCount(), 100);
  // Registering a list does not register its element type.
  EXPECT_EQ(NetConvertFast2::GetTypeBind(TypeOf<Game::Kind>()), nullptr);
  // Enumeration arrays register but the byte stream cannot carry them.
  ErrorLines errors;
  EXPECT_EQ(NetConvertFast2::SerializeObject(std::vector<Game::Tag>{Game::Tag::Minus})->Count, 0);
  EXPECT_EQ(errors.lines.size(), 1u);
}

// Alpha is added first but has order 1, so Beta with order 0 comes ahead of it. Gamma and Delta
// share order 2 and keep the order in which they were added.
TEST_F(NetConvertFast2Test, ProvidersApplyInSortingOrderThenInTheOrderAdded) {
  Add(1, {Pair<Game::Alpha>("Binding.GameAlphaBind")});
  Add(0, {Pair<Game::Beta>("Binding.GameBetaBind")});
  Add(2, {Pair<Game::Gamma>("Binding.GameGammaBind")});
  Add(2, {Pair<Game::Delta>("Binding.GameDeltaBind")});
  NetConvertFast2::Init();
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Beta>()),
            96);  // order 0, after the framework's
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Alpha>()), 97);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Gamma>()), 98);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Delta>()), 99);
  BindType bindType;
  // The pair from the provider's list can be looked up separately from the table entry, and it
  // keeps the name given to it.
  ASSERT_TRUE(NetConvertFast2::TryGetBindType(TypeOf<Game::Alpha>(), bindType));
  EXPECT_EQ(bindType.FullName(), "Binding.GameAlphaBind");
  auto segment = NetConvertFast2::SerializeObject(Game::Alpha{300});
  // Mask 01, then two bytes for 300, which is 0x012C with the low byte first.
  EXPECT_EQ(BytesOf(*segment), (Bytes{0x01, 0x02, 0x2C, 0x01}));
  EXPECT_EQ(NetConvertFast2::DeserializeObject<Game::Alpha>(*segment, true).v, 300);
}

TEST_F(NetConvertFast2Test, ProviderPairForAnEnumerationIsKeptButNotUsed) {
  // The pair has no binding behind its name, so the working round of serialisation below cannot
  // come from it; the base binding for enumerations does the work.
  Add(1, {{TypeOf<Game::Kind>(), BindType("Binding.GameKindBind", nullptr)}});
  NetConvertFast2::Init();
  BindType bindType;
  EXPECT_TRUE(NetConvertFast2::TryGetBindType(TypeOf<Game::Kind>(), bindType));
  auto segment = NetConvertFast2::SerializeObject(Game::Kind::One);
  EXPECT_EQ(BytesOf(*segment), (Bytes{0x01, 0x01}));
}

// Adding conflicting providers succeeds; the conflict surfaces only when Init builds the table.
TEST_F(NetConvertFast2Test, ConflictingProvidersFailTheRebuild) {
  struct Case {
    const char* label;
    BindTypeList first;
    BindTypeList second;
    std::string message;
  };
  // The first case clashes between two providers. The second has an empty first provider and
  // clashes with a base type, which is registered before the providers' types; the two clashes
  // have different messages.
  const Case cases[] = {
      {"a type listed by two providers",
       {Pair<Game::Alpha>("A")},
       {Pair<Game::Alpha>("B")},
       "已经有Game.Alpha键存在!, 添加失败!"},
      {"a base type",
       {},
       {{TypeOf<std::int32_t>(), BindType::Of<OneFieldBind<Game::Alpha>>("C")}},
       "已经添加System.Int32键，不需要添加了!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Add(1, c.first);
    Add(1, c.second);
    try {
      NetConvertFast2::Init();
      // Records the failure without leaving the test, so the clean-up below still runs before the
      // next case.
      ADD_FAILURE() << "the rebuild did not fail";
    } catch (const Net::Rt::Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Both providers have to be gone before Init, or it would raise the same conflict again.
    // Clearing the list keeps them from being removed a second time in TearDown.
    for (const auto& p : added_) NetConvertFast2::RemoveProvider(p);
    added_.clear();
    NetConvertFast2::Init();
    EXPECT_EQ(NetConvertFast2::TypeCount(), 96);
  }
}

// The same provider twice, or the framework's own handed in again, is
// refused at once and leaves the registry working.
TEST_F(NetConvertFast2Test, TheSameProviderTwiceIsRefused) {
  Add(1, {Pair<Game::Alpha>("Binding.GameAlphaBind")});
  EXPECT_THROW(NetConvertFast2::AddProvider(added_.back()), Net::Rt::InvalidOperationException);
  // A separate object with the same order and the same list is refused too, so the check goes
  // beyond comparing pointers. Providers with equal order but different lists are accepted, as the
  // conflict cases show.
  EXPECT_THROW(NetConvertFast2::AddProvider(std::make_shared<const TestProvider>(
                   1, BindTypeList{Pair<Game::Alpha>("Binding.GameAlphaBind")})),
               Net::Rt::InvalidOperationException);
  // The framework's provider takes part without being added, so a new instance of it counts as a
  // repeat.
  EXPECT_THROW(NetConvertFast2::AddProvider(std::make_shared<const Binding::BindingType>()),
               Net::Rt::InvalidOperationException);
  NetConvertFast2::Init();
  // Index 96 shows that the first addition survived the three refusals.
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Game::Alpha>()), 96);
}

// A type serialised before its provider takes effect: the failure names the
// type and says what to do; Init after adding the provider mends it.
TEST_F(NetConvertFast2Test, TypeUsedBeforeItsProviderIsRegistered) {
  ErrorLines errors;
  EXPECT_EQ(NetConvertFast2::SerializeObject(Game::Alpha{5})->Count, 0);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("Game.Alpha"), std::string::npos);
  EXPECT_NE(errors.lines[0].find("NetConvertFast2::AddProvider"), std::string::npos);
  Add(1, {Pair<Game::Alpha>("Binding.GameAlphaBind")});
  // AddProvider on its own leaves the current table as it was, so the type is still unknown here.
  EXPECT_EQ(NetConvertFast2::SerializeObject(Game::Alpha{5})->Count, 0) << "not before Init";
  NetConvertFast2::Init();
  EXPECT_GT(NetConvertFast2::SerializeObject(Game::Alpha{5})->Count, 0);
}

TEST_F(NetConvertFast2Test, InitRebuildsFromScratch) {
  // A type registered by hand belongs to the current table only. Init forgets it, so code that
  // relies on such types has to register them again after each rebuild.
  NetConvertFast2::AddSerializeType<Game::Mood>();
  EXPECT_EQ(NetConvertFast2::TypeCount(), 97);
  EXPECT_TRUE(NetConvertFast2::Init());
  EXPECT_EQ(NetConvertFast2::TypeCount(), 96);
  EXPECT_EQ(NetConvertFast2::GetTypeBind(TypeOf<Game::Mood>()), nullptr);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Net::Share::OperationList>()), 93);
  // Removing a provider that was never added returns false and does not throw.
  EXPECT_FALSE(
      NetConvertFast2::RemoveProvider(std::make_shared<const TestProvider>(0, BindTypeList{})));
}

TEST_F(NetConvertFast2Test, TypedEntryPointsServeTheRunTimeTypeExactly) {
  // The entry is filed under Game::Unit, while the binding works on shared pointers to it; the
  // typed calls bring the two together.
  Add(1, {{TypeOf<Game::Unit>(), BindType::Of<UnitBind>("Binding.GameUnitBind")}});
  NetConvertFast2::Init();
  auto unit = std::make_shared<Game::Unit>();
  unit->hp = 9;
  auto segment = NetConvertFast2::SerializeObject(unit);
  EXPECT_EQ(BytesOf(*segment), (Bytes{0x01, 0x09}));
  EXPECT_EQ(NetConvertFast2::DeserializeObject<std::shared_ptr<Game::Unit>>(*segment, true)->hp, 9);
  // A derived object is looked up by its own type, which has no entry.
  ErrorLines errors;
  // The pointer is declared for Unit, which does have an entry. Serialising must still fail,
  // because falling back to the base binding would silently drop what makes the object a Hero.
  std::shared_ptr<Game::Unit> hero = std::make_shared<Game::Hero>();
  EXPECT_EQ(NetConvertFast2::SerializeObject(hero)->Count, 0);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("请注册或绑定:Game.Hero类型后才能序列化!"), std::string::npos);
}

// The registry's first initialisation is the process's, so this runs in a
// fresh child process.
TEST(NetConvertFast2StartTest, FailedFirstInitialisationIsRaisedOnEveryUse) {
  // In this style the child runs the test program anew, so it starts with a registry that has not
  // been initialised. A plain fork would inherit the state of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 1 means that not all four uses raised the expected text, 2 that the rebuild did not
  // arrive at 96 types, and 0 that both held. Serialising is among the four, so here it raises
  // where it would otherwise log.
  EXPECT_EXIT(
      {
        const auto bad = std::make_shared<const TestProvider>(
            1,
            BindTypeList{{TypeOf<std::int32_t>(), BindType::Of<OneFieldBind<Game::Alpha>>("X")}});
        NetConvertFast2::AddProvider(bad);
        const std::string expected = "已经添加System.Int32键，不需要添加了!";
        int raised = 0;
        auto check = [&](auto&& use) {
          // Each use has its own try block, so one failure does not keep the next use from being
          // checked.
          try {
            use();
          } catch (const Net::Rt::Exception& e) {
            // Only the exact message of the first failure counts; a different exception text
            // leaves the total short of four.
            if (e.what() == expected) ++raised;
          }
        };
        check([] { NetConvertFast2::TypeCount(); });
        check([] { NetConvertFast2::SerializeObject(true); });
        check([] { NetConvertFast2::Init(); });
        Segment s(Net::System::MakeSharedBytes(Bytes{0x01}));
        check([&] { NetConvertFast2::DeserializeObject<bool>(s, false); });
        if (raised != 4) std::exit(1);
        // Mended, a rebuild ends the failure.
        NetConvertFast2::RemoveProvider(bad);
        NetConvertFast2::Init();
        std::exit(NetConvertFast2::TypeCount() == 96 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
