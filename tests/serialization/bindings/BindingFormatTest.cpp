// The binding format: golden bytes of the built-in bindings in both
// directions, randomised round trips, and malformed input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "serialization/BindReadGuard.h"
#include "serialization/DictionaryBind.h"
#include "serialization/FieldMask.h"
#include "serialization/MyDictionaryBind.h"
#include "serialization/NetColor32Bind.h"
#include "serialization/NetColorBind.h"
#include "serialization/NetQuaternionBind.h"
#include "serialization/NetRectBind.h"
#include "serialization/NetShareOperationBind.h"
#include "serialization/NetShareOperationListBind.h"
#include "serialization/NetVector2Bind.h"
#include "serialization/NetVector3Bind.h"
#include "serialization/NetVector4Bind.h"
#include "serialization/VentorEngineColor32Bind.h"
#include "serialization/VentorEngineColorBind.h"
#include "serialization/VentorEngineQuaternionBind.h"
#include "serialization/VentorEngineRectBind.h"
#include "serialization/VentorEngineRectIntBind.h"
#include "serialization/VentorEngineRectOffsetBind.h"
#include "serialization/VentorEngineVector2Bind.h"
#include "serialization/VentorEngineVector2IntBind.h"
#include "serialization/VentorEngineVector3Bind.h"
#include "serialization/VentorEngineVector3IntBind.h"
#include "serialization/VentorEngineVector4Bind.h"

// A record that can hold itself, bound the way a generated binding would
// bind it, to drive nesting as deep as the input likes.
namespace Game {
struct Node {
  Net::Rt::List<Node> children;
};
}  // namespace Game

NET_TYPE(Game::Node, "Game.Node") { b.Field("children", &Game::Node::children); }

namespace Binding {
// Declared ahead because the two depend on each other: the list binding is built on GameNodeBind,
// whose methods use the list binding. The method bodies follow once both classes are complete.
struct GameNodeBind;
struct GameNodeGenericBind;
struct GameNodeBind final : Net::Serialize::ISerialize<Game::Node> {
  void Write(const Game::Node& value, Net::System::Segment& stream) const override;
  Game::Node Read(Net::System::Segment& stream) const override;
};
struct GameNodeGenericBind final : GenericBind<GameNodeBind> {};

// The mask precedes the fields in the output, so its place is taken first and passed to End after
// the fields are written. Bit 0 is set even for an empty list, so a childless node is 01 00: the
// mask, then a count of zero. A node with one such child is 01 01 01 01 00.
void GameNodeBind::Write(const Game::Node& value, Net::System::Segment& stream) const {
  Net::Serialize::FieldMask<1> mask;
  const auto start = Net::Serialize::FieldMask<1>::Begin(stream);
  mask.Set(0);
  GameNodeGenericBind().Write(value.children, stream);
  mask.End(stream, start);
}

// Reads fields in the order Write emits them. With bit 0 clear no count follows, and children
// keeps its empty default. Each level of children calls back into this method through the list
// binding, so the input decides how deep the recursion goes.
Game::Node GameNodeBind::Read(Net::System::Segment& stream) const {
  const auto mask = Net::Serialize::FieldMask<1>::Read(stream);
  Game::Node value;
  if (mask.Has(0)) value.children = GameNodeGenericBind().Read(stream);
  return value;
}
}  // namespace Binding

namespace {

using namespace Binding;
using Net::Share::Operation;
using Net::Share::OperationList;
using Net::System::Segment;
using Bytes = std::vector<std::uint8_t>;

// Writes one value into a fresh buffer of fixed size and returns only the bytes up to Position,
// leaving out the unused rest. The buffer does not grow, so a large value needs a larger room.
template <typename Bind, typename T>
Bytes Encode(const T& value, std::size_t room = 4096) {
  Segment s(Net::System::MakeSharedBytes(room));
  Bind().Write(value, s);
  return Bytes(s.Buffer->begin(), s.Buffer->begin() + s.Position);
}

// Reads one value and checks that exactly the input was consumed.
template <typename Bind>
auto Decode(const Bytes& bytes) {
  Segment s(Net::System::MakeSharedBytes(bytes));
  auto value = Bind().Read(s);
  // Without this check a binding that stopped early or left bytes behind could still return the
  // right value.
  EXPECT_EQ(s.Position, static_cast<std::int32_t>(bytes.size()));
  return value;
}

// value -> bytes, bytes -> a value that encodes to the same bytes again.
template <typename Bind, typename T>
void ExpectGolden(const T& value, const Bytes& bytes) {
  EXPECT_EQ(Encode<Bind>(value), bytes);
  // The second direction compares bytes rather than values, which also works for NaN, as NaN is
  // not equal to itself.
  EXPECT_EQ(Encode<Bind>(Decode<Bind>(bytes)), bytes);
}

// Comparing bit patterns tells +0.0 from -0.0 and keeps NaN comparable, neither of which float
// equality does.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A record starts with a mask in which bit i stands for component i, and components equal to zero
// are left out. A float that is present takes a length byte of 4 and its four bytes, lowest first.
TEST(BindingFormatTest, MathRecordsMatchTheirGoldenBytes) {
  const float nan = std::bit_cast<float>(0x7FC00000u);
  struct Case {
    const char* label;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"Vector3 zero is its mask", [] { ExpectGolden<NetVector3Bind>(Net::Vector3(), {0x00}); }},
      {"Vector3 (1, 0, 2)",
       [] {
         // x and z are present, so the mask is 1 + 4 = 5. Then come 1.0 (3F800000) and 2.0
         // (40000000), each behind its length byte; y leaves no trace but its clear bit.
         ExpectGolden<NetVector3Bind>(Net::Vector3(1, 0, 2), {0x05, 0x04, 0x00, 0x00, 0x80, 0x3F,
                                                              0x04, 0x00, 0x00, 0x00, 0x40});
       }},
      // -0.0 is not written.
      {"Vector3 (-0, 0, 0)",
       [] { ExpectGolden<NetVector3Bind>(Net::Vector3(-0.0f, 0, 0), {0x00}); }},
      {"Vector3 NaN x",
       [nan] {
         // NaN differs from zero, so it is written like an ordinary number.
         ExpectGolden<NetVector3Bind>(Net::Vector3(nan, 0, 0),
                                      {0x01, 0x04, 0x00, 0x00, 0xC0, 0x7F});
       }},
      {"Vector2 (0, -1)",
       [] {
         ExpectGolden<NetVector2Bind>(Net::Vector2(0, -1), {0x02, 0x04, 0x00, 0x00, 0x80, 0xBF});
       }},
      {"Vector4 w only",
       [] {
         // The fourth component has bit 3, hence the mask 08.
         ExpectGolden<NetVector4Bind>(Net::Vector4(0, 0, 0, 1),
                                      {0x08, 0x04, 0x00, 0x00, 0x80, 0x3F});
       }},
      {"Quaternion identity",
       [] {
         ExpectGolden<NetQuaternionBind>(Net::Quaternion(0, 0, 0, 1),
                                         {0x08, 0x04, 0x00, 0x00, 0x80, 0x3F});
       }},
      {"Rect (0, 2, 0, 1)",
       [] {
         // The second and fourth arguments are set: 2 + 8 = 0A.
         ExpectGolden<NetRectBind>(Net::Rect(0, 2, 0, 1), {0x0A, 0x04, 0x00, 0x00, 0x00, 0x40, 0x04,
                                                           0x00, 0x00, 0x80, 0x3F});
       }},
      {"Color r and a",
       [] {
         ExpectGolden<NetColorBind>(Net::Color(1, 0, 0, 1), {0x09, 0x04, 0x00, 0x00, 0x80, 0x3F,
                                                             0x04, 0x00, 0x00, 0x80, 0x3F});
       }},
      {"Color32 (255, 0, 0, 128)",
       [] {
         // Color32 channels are single bytes without a length in front: 255 is FF and 128 is 80.
         ExpectGolden<NetColor32Bind>(Net::Color32(255, 0, 0, 128), {0x09, 0xFF, 0x80});
       }},
      {"engine Vector2 (2, 0)",
       [] {
         ExpectGolden<VentorEngineVector2Bind>(VentorEngine::Vector2(2, 0),
                                               {0x01, 0x04, 0x00, 0x00, 0x00, 0x40});
       }},
      {"engine Vector3 (0, 0, 1)",
       [] {
         ExpectGolden<VentorEngineVector3Bind>(VentorEngine::Vector3(0, 0, 1),
                                               {0x04, 0x04, 0x00, 0x00, 0x80, 0x3F});
       }},
      {"engine Vector4 zero",
       [] { ExpectGolden<VentorEngineVector4Bind>(VentorEngine::Vector4(), {0x00}); }},
      {"engine Quaternion x",
       [] {
         ExpectGolden<VentorEngineQuaternionBind>(VentorEngine::Quaternion(1, 0, 0, 0),
                                                  {0x01, 0x04, 0x00, 0x00, 0x80, 0x3F});
       }},
      {"engine Rect height",
       [] {
         ExpectGolden<VentorEngineRectBind>(VentorEngine::Rect(0, 0, 0, 2),
                                            {0x08, 0x04, 0x00, 0x00, 0x00, 0x40});
       }},
      {"engine Color g",
       [] {
         ExpectGolden<VentorEngineColorBind>(VentorEngine::Color(0, 1, 0, 0),
                                             {0x02, 0x04, 0x00, 0x00, 0x80, 0x3F});
       }},
      {"engine Color32 (0, 1, 2, 3)",
       [] {
         // Red is zero and is left out; the other three bits add up to 2 + 4 + 8 = 0E.
         ExpectGolden<VentorEngineColor32Bind>(VentorEngine::Color32(0, 1, 2, 3),
                                               {0x0E, 0x01, 0x02, 0x03});
       }},
      // Integer components are compact 32-bit numbers with no sign folding.
      {"engine Vector3Int (-1, 0, 300)",
       [] {
         // The length byte counts the bytes that follow. 300 is 012C and needs two, lowest first:
         // 02 2C 01. -1 takes the full four, since small negative numbers are not folded into
         // short ones.
         ExpectGolden<VentorEngineVector3IntBind>(
             VentorEngine::Vector3Int(-1, 0, 300),
             {0x05, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x2C, 0x01});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.check();
  }
}

TEST(BindingFormatTest, UnlistedEngineRecordsMatchTheirGoldenBytes) {
  ExpectGolden<VentorEngineVector2IntBind>(VentorEngine::Vector2Int(0, 5), {0x02, 0x01, 0x05});
  // -2 is FFFFFFFE and so takes four bytes, while 1 needs a single one.
  ExpectGolden<VentorEngineRectIntBind>(VentorEngine::RectInt(1, 0, 0, -2),
                                        {0x09, 0x01, 0x01, 0x04, 0xFE, 0xFF, 0xFF, 0xFF});
  // RectOffset is handled through a shared_ptr, unlike the plain values above. The second and
  // fourth values are set, giving the mask 0A.
  const auto offset = std::make_shared<VentorEngine::RectOffset>(0, 3, 0, 4);
  ExpectGolden<VentorEngineRectOffsetBind>(offset, {0x0A, 0x01, 0x03, 0x01, 0x04});
  // All zeros is the mask alone, and reads back as a new offset.
  const auto zero = Decode<VentorEngineRectOffsetBind>({0x00});
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->left + zero->right + zero->top + zero->bottom, 0);
  Segment s(Net::System::MakeSharedBytes(16));
  // The format has no mark for a null offset, so writing one throws, also when it is an element of
  // an array.
  EXPECT_THROW(VentorEngineRectOffsetBind().Write(nullptr, s), Net::Rt::NullReferenceException);
  EXPECT_THROW(VentorEngineRectOffsetArrayBind().Write({offset, nullptr}, s),
               Net::Rt::NullReferenceException);
}

TEST(BindingFormatTest, SpecialFloatsReadBackAsWritten) {
  const auto negativeZero =
      Decode<NetVector3Bind>(Encode<NetVector3Bind>(Net::Vector3(-0.0f, 0, 0)));
  // -0.0 compares equal to zero and is skipped on writing; the absent component then reads back as
  // +0.0.
  EXPECT_EQ(Bits(negativeZero.x), 0u);  // +0.0
  const auto nan = Decode<NetVector3Bind>({0x01, 0x04, 0x00, 0x00, 0xC0, 0x7F});
  // The NaN arrives with the same bits, not merely as some NaN.
  EXPECT_EQ(Bits(nan.x), 0x7FC00000u);
  EXPECT_EQ(nan.y, 0);
}

// The hex text is not part of the binary form, so it comes back empty while the channels survive.
// Code that needs the text has to rebuild it after reading.
TEST(BindingFormatTest, ColorTextIsNotCarried) {
  Net::Color c(0.5f, 0, 0, 1);
  c.hex = "FF0000FF";
  const auto back = Decode<NetColorBind>(Encode<NetColorBind>(c));
  EXPECT_EQ(back.r, 0.5f);
  EXPECT_EQ(back.a, 1);
  EXPECT_TRUE(back.hex.empty());
  Net::Color32 c32(1, 2, 3, 4);
  c32.hex = "01020304";
  EXPECT_TRUE(Decode<NetColor32Bind>(Encode<NetColor32Bind>(c32)).hex.empty());
}

// The count is a compact integer: 0 is the single byte 00 and 2 is 01 02. The elements follow
// directly, each starting with its own mask, so two zero vectors add just 00 00.
TEST(BindingFormatTest, ArraysAndListsCarryACountAndBareElements) {
  ExpectGolden<NetVector3ArrayBind>(std::vector<Net::Vector3>(2), {0x01, 0x02, 0x00, 0x00});
  ExpectGolden<NetVector3ArrayBind>(std::vector<Net::Vector3>(), {0x00});
  ExpectGolden<NetVector3GenericBind>(Net::Rt::List<Net::Vector3>{Net::Vector3(1, 0, 0)},
                                      {0x01, 0x01, 0x01, 0x04, 0x00, 0x00, 0x80, 0x3F});
  EXPECT_TRUE(Decode<NetVector3ArrayBind>({0x00}).empty());
  // After the count of 2, the first colour is 01 07 (mask, red 7) and the second is the lone mask
  // 00.
  const auto list = Decode<NetColor32GenericBind>({0x01, 0x02, 0x01, 0x07, 0x00});
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].r, 7);
  EXPECT_EQ(list[1].a, 0);
  EXPECT_GE(list.Capacity(), 2);
}

// A small operation with two fields set, shared by the tests of single operations and of lists so
// that its bytes 81 00 6D 02 11 27 recur in both.
Operation Cmd109() {
  Operation op;
  op.cmd = 109;
  op.identity = 10001;
  return op;
}

// An operation has a two-byte mask, low byte first. In 81 00, bit 0 is cmd and bit 7 is identity.
// cmd is a bare byte, 6D for 109, while identity is compact: 02 11 27 is 2711 in hexadecimal, or
// 10001.
TEST(BindingFormatTest, OperationMatchesItsGoldenBytes) {
  struct Case {
    const char* label;
    Operation op;
    Bytes bytes;
  };
  Operation empty;
  Operation negative;
  negative.identity = -1;
  // An empty buffer differs from none: it sets its bit, number 13 (20 in the second mask byte),
  // and writes a count of zero.
  Operation emptyBuffer;
  emptyBuffer.buffer = Net::System::MakeSharedBytes(0);
  // An empty name has no such distinction: it is left out and encodes like an untouched operation.
  Operation blankName;
  blankName.name = "";
  Operation near;  // inside the old 0.17 dead zone around the origin
  near.position = Net::Vector3(0.1f, 0, 0);
  Operation far;
  far.position = Net::Vector3(0.2f, 0, 0);
  // Only exact zero is left out, so even 1e-30 must be written; no tolerance is applied.
  Operation tiny;
  tiny.direction = Net::Vector3(0, 0, 1e-30f);
  // Sets fields from both mask bytes: 2C stands for cmd2, name and rotation, B0 for index3, buffer
  // and name2. A string carries 02 and a two-byte length ahead of its UTF-8 bytes, so the single
  // character of name is 02 03 00 E5 90 8D. The nested rotation brings its own mask, 08.
  Operation named;
  named.cmd2 = 1;
  named.name = "名";
  named.name2 = "b";
  named.index3 = 2;
  named.buffer = Net::System::MakeSharedBytes(Bytes{0xAA, 0xBB});
  named.rotation = Net::Quaternion(0, 0, 0, 1);
  const Case cases[] = {
      {"all default", empty, {0x00, 0x00}},
      {"cmd 109 identity 10001", Cmd109(), {0x81, 0x00, 0x6D, 0x02, 0x11, 0x27}},
      {"identity -1", negative, {0x80, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"empty buffer", emptyBuffer, {0x00, 0x20, 0x00}},
      {"empty name", blankName, {0x00, 0x00}},
      {"position 0.1", near, {0x10, 0x00, 0x01, 0x04, 0xCD, 0xCC, 0xCC, 0x3D}},
      {"position 0.2", far, {0x10, 0x00, 0x01, 0x04, 0xCD, 0xCC, 0x4C, 0x3E}},
      {"direction 1e-30", tiny, {0x40, 0x00, 0x04, 0x04, 0x60, 0x42, 0xA2, 0x0D}},
      {"names, rotation, index3, buffer",
       named,
       {0x2C, 0xB0, 0x01, 0x02, 0x03, 0x00, 0xE5, 0x90, 0x8D, 0x08, 0x04, 0x00, 0x00,
        0x80, 0x3F, 0x01, 0x02, 0x01, 0x02, 0xAA, 0xBB, 0x02, 0x01, 0x00, 0x62}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectGolden<NetShareOperationBind>(c.op, c.bytes);
  }
}

TEST(BindingFormatTest, OperationReadsAbsentFieldsAsDefaults) {
  const Operation op = Decode<NetShareOperationBind>({0x81, 0x00, 0x6D, 0x02, 0x11, 0x27});
  EXPECT_EQ(op.cmd, 109);
  EXPECT_EQ(op.identity, 10001);
  EXPECT_TRUE(op.name.empty());
  // No buffer bit in the mask means a null buffer, whereas a set bit with a count of zero, below,
  // gives an empty one.
  EXPECT_EQ(op.buffer, nullptr);
  EXPECT_EQ(op.rotation, Net::Quaternion());
  const Operation buffer = Decode<NetShareOperationBind>({0x00, 0x20, 0x00});
  ASSERT_NE(buffer.buffer, nullptr);
  EXPECT_TRUE(buffer.buffer->empty());
  const Operation near =
      Decode<NetShareOperationBind>({0x10, 0x00, 0x01, 0x04, 0xCD, 0xCC, 0xCC, 0x3D});
  EXPECT_EQ(near.position.x, 0.1f);
}

// Bit 0 of the list's mask is the frame and bit 1 the operations. A null array clears bit 1, while
// an empty one keeps it and writes a count of 0, so 01 01 05 and 03 01 05 00 are different values.
// With one operation, 03 01 05 is followed by the count 01 01 and the operation's own six bytes.
TEST(BindingFormatTest, OperationListMatchesItsGoldenBytes) {
  ExpectGolden<NetShareOperationListBind>(
      OperationList(5, {Cmd109()}),
      {0x03, 0x01, 0x05, 0x01, 0x01, 0x81, 0x00, 0x6D, 0x02, 0x11, 0x27});
  ExpectGolden<NetShareOperationListBind>(OperationList(5), {0x01, 0x01, 0x05});
  ExpectGolden<NetShareOperationListBind>(OperationList(5, {}), {0x03, 0x01, 0x05, 0x00});
  ExpectGolden<NetShareOperationListBind>(OperationList(), {0x00});
  EXPECT_EQ(Decode<NetShareOperationListBind>({0x01, 0x01, 0x05}).operations, nullptr);
  const auto empty = Decode<NetShareOperationListBind>({0x03, 0x01, 0x05, 0x00});
  ASSERT_NE(empty.operations, nullptr);
  EXPECT_TRUE(empty.operations->empty());
  const auto one = Decode<NetShareOperationListBind>(
      {0x03, 0x01, 0x05, 0x01, 0x01, 0x81, 0x00, 0x6D, 0x02, 0x11, 0x27});
  EXPECT_EQ(one.frame, 5u);
  ASSERT_EQ(one.operations->size(), 1u);
  EXPECT_EQ((*one.operations)[0].identity, 10001);
}

// ---- randomised round trips ------------------------------------------------

// -0.0 travels as +0.0; everything else keeps its bit pattern.
std::uint32_t WireBits(float f) { return f == 0 ? 0u : Bits(f); }

// The order of the arguments matters: a is the value written and b the one read back. Only a goes
// through WireBits, so a -0.0 that came back in b would be reported.
void ExpectSame(const Net::Vector3& a, const Net::Vector3& b) {
  EXPECT_EQ(WireBits(a.x), Bits(b.x));
  EXPECT_EQ(WireBits(a.y), Bits(b.y));
  EXPECT_EQ(WireBits(a.z), Bits(b.z));
}

void ExpectSame(const Operation& a, const Operation& b) {
  EXPECT_EQ(a.cmd, b.cmd);
  EXPECT_EQ(a.cmd1, b.cmd1);
  EXPECT_EQ(a.cmd2, b.cmd2);
  EXPECT_EQ(a.name, b.name);
  ExpectSame(a.position, b.position);
  EXPECT_EQ(WireBits(a.rotation.x), Bits(b.rotation.x));
  EXPECT_EQ(WireBits(a.rotation.y), Bits(b.rotation.y));
  EXPECT_EQ(WireBits(a.rotation.z), Bits(b.rotation.z));
  EXPECT_EQ(WireBits(a.rotation.w), Bits(b.rotation.w));
  ExpectSame(a.direction, b.direction);
  EXPECT_EQ(a.identity, b.identity);
  EXPECT_EQ(a.uid, b.uid);
  EXPECT_EQ(a.index, b.index);
  EXPECT_EQ(a.index1, b.index1);
  EXPECT_EQ(a.index2, b.index2);
  EXPECT_EQ(a.index3, b.index3);
  // Both buffers must be null or both present before the contents are compared; otherwise the
  // dereference below could hit a null pointer. A failed ASSERT leaves this helper only, not the
  // calling test.
  ASSERT_EQ(a.buffer == nullptr, b.buffer == nullptr);
  if (a.buffer) {
    EXPECT_EQ(*a.buffer, *b.buffer);
  }
  EXPECT_EQ(a.name1, b.name1);
  EXPECT_EQ(a.name2, b.name2);
}

// Makes operations from a seeded generator, so a failing round can be repeated with the same seed.
// The methods draw from one shared rng_, which means that adding, removing or reordering a draw
// changes the values that follow.
class RandomOperations {
 public:
  explicit RandomOperations(unsigned seed) : rng_(seed) {}

  float Float() {
    static const float kSpecial[] = {0.0f,
                                     -0.0f,
                                     1.0f,
                                     -1.5f,
                                     0.1f,
                                     1e-30f,
                                     std::numeric_limits<float>::infinity(),
                                     std::bit_cast<float>(0x7FC00001u)};
    // One draw in three takes a special value, because a uniform range would hardly ever give the
    // zeros, and never infinity or NaN.
    if (Pick(3) == 0) return kSpecial[Pick(std::size(kSpecial))];
    return std::uniform_real_distribution<float>(-1000, 1000)(rng_);
  }
  std::int32_t Int() {
    // These values sit where the encoded length changes: 0 is left out, 255 fits in one byte, 256
    // needs two and -1 needs four.
    static const std::int32_t kSpecial[] = {0, 1, -1, 255, 256, INT32_MIN, INT32_MAX};
    if (Pick(2) == 0) return kSpecial[Pick(std::size(kSpecial))];
    return static_cast<std::int32_t>(rng_());
  }
  std::string Text() {
    static const char* kTexts[] = {"", "a", "Player_01", "名字", "mixed 名 text"};
    return kTexts[Pick(std::size(kTexts))];
  }
  Operation Op() {
    Operation op;
    // cmd is drawn at random three times in four, cmd1 and cmd2 only once in four, so their mask
    // bits appear in varying combinations.
    op.cmd = static_cast<std::uint8_t>(Pick(4) ? rng_() : 0);
    op.cmd1 = static_cast<std::uint8_t>(Pick(4) ? 0 : rng_());
    op.cmd2 = static_cast<std::uint8_t>(Pick(4) ? 0 : rng_());
    op.name = Text();
    // Braced lists evaluate their elements from left to right, so the draws keep a fixed order,
    // which function arguments would not guarantee.
    op.position = {Float(), Float(), Float()};
    op.rotation = {Float(), Float(), Float(), Float()};
    op.direction = {Float(), Float(), Float()};
    op.identity = Int();
    op.uid = Int();
    op.index = Int();
    op.index1 = Int();
    op.index2 = Int();
    op.index3 = Int();
    // About a third of the operations get a buffer, of 0 to 39 bytes. Length 0 covers the empty
    // but present case.
    if (Pick(3) == 0) {
      Bytes b(Pick(40));
      for (auto& x : b) x = static_cast<std::uint8_t>(rng_());
      op.buffer = Net::System::MakeSharedBytes(std::move(b));
    }
    op.name1 = Text();
    op.name2 = Text();
    return op;
  }

 private:
  // Returns an index from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest
  // size_t.
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  std::mt19937 rng_;
};

// Round i writes a list of i operations. Round 0 matters as well: its list is empty but present,
// and must not come back as null.
TEST(BindingFormatTest, RandomOperationListsRoundTrip) {
  RandomOperations random(20240601);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    std::vector<Operation> ops;
    for (int i = 0; i < round; ++i) ops.push_back(random.Op());
    const OperationList list(static_cast<std::uint32_t>(round * 7919), ops);
    // Up to 49 operations go into one buffer, hence 65536 bytes instead of the default 4096.
    const Bytes bytes = Encode<NetShareOperationListBind>(list, 1 << 16);
    const OperationList back = Decode<NetShareOperationListBind>(bytes);
    EXPECT_EQ(back.frame, list.frame);
    ASSERT_NE(back.operations, nullptr);
    ASSERT_EQ(back.operations->size(), ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) ExpectSame(ops[i], (*back.operations)[i]);
  }
}

// ---- hostile input -----------------------------------------------------------

TEST(BindingFormatTest, EveryTruncationFailsInsideTheBuffer) {
  RandomOperations random(7);
  std::vector<Operation> ops;
  for (int i = 0; i < 6; ++i) ops.push_back(random.Op());
  const Bytes bytes = Encode<NetShareOperationListBind>(OperationList(77, ops));
  // Tries each proper prefix, from no bytes to all but the last. Which check trips depends on
  // where the cut falls, so only the common base exception is expected.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    Segment s(Net::System::MakeSharedBytes(Bytes(bytes.begin(), bytes.begin() + n)));
    EXPECT_THROW(NetShareOperationListBind().Read(s), Net::Rt::Exception);
  }
}

// Each input announces more than it holds: the buffer case claims 2^31 - 1 bytes with one left.
// The batch claims 9 operations with one byte left, although an operation takes at least the two
// bytes of its mask. The count has to be refused before memory is reserved for it.
TEST(BindingFormatTest, CountsAreCheckedBeforeAnythingIsAllocated) {
  struct Case {
    const char* label;
    Bytes bytes;
    std::function<void(Segment&)> read;
  };
  const Case cases[] = {
      // A count of 2^31 - 1 with two bytes behind it.
      {"array count past the input",
       {0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00},
       [](Segment& s) { NetShareOperationArrayBind().Read(s); }},
      {"list count past the input",
       {0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x00},
       [](Segment& s) { NetVector3GenericBind().Read(s); }},
      {"operation buffer longer than the input",
       {0x00, 0x20, 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x01},
       [](Segment& s) { NetShareOperationBind().Read(s); }},
      {"batch whose array runs past the input",
       {0x02, 0x01, 0x09, 0x00},
       [](Segment& s) { NetShareOperationListBind().Read(s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Segment s(Net::System::MakeSharedBytes(c.bytes));
    EXPECT_THROW(c.read(s), Net::Rt::IndexOutOfRangeException);
  }
}

TEST(BindingFormatTest, NegativeCountsFailAsTheirContainersDo) {
  // Length 4 followed by FF FF FF FF is the compact form of -1. Arrays and buffers report it as an
  // overflow, lists as an argument out of range.
  const Bytes minusOne = {0x04, 0xFF, 0xFF, 0xFF, 0xFF};
  Segment a(Net::System::MakeSharedBytes(minusOne));
  EXPECT_THROW(NetVector3ArrayBind().Read(a), Net::Rt::OverflowException);
  Segment l(Net::System::MakeSharedBytes(minusOne));
  EXPECT_THROW(NetVector3GenericBind().Read(l), Net::Rt::ArgumentOutOfRangeException);
  Segment b(Net::System::MakeSharedBytes(Bytes{0x00, 0x20, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_THROW(NetShareOperationBind().Read(b), Net::Rt::OverflowException);
}

TEST(BindingFormatTest, NestingIsBounded) {
  // Each level adds a mask and a count of one, and the end adds a node with an empty list. That
  // empty list counts as a level too, so nested(n) holds n + 1 lists inside one another.
  auto nested = [](int levels) {
    Bytes bytes;
    for (int i = 0; i < levels; ++i) bytes.insert(bytes.end(), {0x01, 0x01, 0x01});
    bytes.insert(bytes.end(), {0x01, 0x00});  // the innermost node has no children
    return bytes;
  };
  // MaxDepth - 1 levels plus the innermost empty list reach exactly MaxDepth, the deepest input
  // that is still accepted.
  const auto ok = Decode<GameNodeBind>(nested(Net::Rt::InputLimits::Current().MaxDepth - 1));
  EXPECT_EQ(ok.children.Count(), 1);
  Segment deep(Net::System::MakeSharedBytes(nested(Net::Rt::InputLimits::Current().MaxDepth + 1)));
  // Caught by hand because the message text is checked as well, which EXPECT_THROW does not do.
  try {
    GameNodeBind().Read(deep);
    FAIL() << "nesting past the limit was read";
  } catch (const Net::Rt::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "序列化嵌套太深!");
  }
  // The guard unwound: the same thread reads shallow input again.
  EXPECT_EQ(Decode<GameNodeBind>(nested(3)).children.Count(), 1);
}

TEST(BindingFormatTest, CountsAndNestingFollowTheInputLimits) {
  Net::Rt::InputLimits limits;
  limits.MaxElements = 2;
  limits.MaxDepth = 3;
  // A named object, so that it lives until the end of the test. The reading and writing below rely
  // on the lowered limits.
  const Net::Rt::InputLimits::Scope lowered(limits);
  using Map = MyDictionaryBind<std::int32_t, Net::Vector3>;
  using StdMap = DictionaryBind<std::int32_t, Net::Vector3>;
  // The failing inputs are complete: their bytes really hold three elements, so they can fail only
  // because of the cap of 2 and not by running out of input. In the map rows each entry is a
  // compact key followed by a vector: 01 01 00 is key 1 with a zero vector.
  struct Row {
    const char* name;
    Bytes bytes;
    std::function<void(Segment&)> read;
    bool fails;
  } rows[] = {
      {"array at the cap",
       {0x01, 0x02, 0x00, 0x00},
       [](Segment& s) { NetVector3ArrayBind().Read(s); },
       false},
      {"array past the cap",
       {0x01, 0x03, 0x00, 0x00, 0x00},
       [](Segment& s) { NetVector3ArrayBind().Read(s); },
       true},
      {"list past the cap",
       {0x01, 0x03, 0x00, 0x00, 0x00},
       [](Segment& s) { NetVector3GenericBind().Read(s); },
       true},
      {"map at the cap",
       {0x01, 0x02, 0x00, 0x00, 0x01, 0x01, 0x00},
       [](Segment& s) { Map().Read(s, NetVector3Bind()); },
       false},
      {"map past the cap",
       {0x01, 0x03, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x02, 0x00},
       [](Segment& s) { Map().Read(s, NetVector3Bind()); },
       true},
      {"standard map past the cap",
       {0x01, 0x03, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x02, 0x00},
       [](Segment& s) { StdMap().Read(s, NetVector3Bind()); },
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Segment s(Net::System::MakeSharedBytes(row.bytes));
    // A count above the cap throws the same exception as one that runs past the input.
    if (row.fails)
      EXPECT_THROW(row.read(s), Net::Rt::IndexOutOfRangeException);
    else
      EXPECT_NO_THROW(row.read(s));
  }
  // Three lists deep is the most: the innermost empty list is a level too.
  const Bytes twoLevels = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00};
  // Two nodes with one child each, then the childless one: three lists, just within the limit.
  EXPECT_EQ(Decode<GameNodeBind>(twoLevels).children.Count(), 1);
  // One more level of 01 01 01 makes four lists and exceeds MaxDepth = 3.
  Segment deep(Net::System::MakeSharedBytes(
      Bytes{0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00}));
  try {
    GameNodeBind().Read(deep);
    FAIL() << "nesting past the limit was read";
  } catch (const Net::Rt::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "序列化嵌套太深!");
  }
  // Writing is bounded by the same depth, against cycles.
  Game::Node four;
  // Builds a chain of four nodes. Write emits the list of the last node although it is empty, so
  // four lists are nested where three are allowed.
  four.children.Add(Game::Node());
  four.children[0].children.Add(Game::Node());
  four.children[0].children[0].children.Add(Game::Node());
  // The whole chain would take only 11 bytes, so the failure comes from the depth and not from
  // lack of room.
  Segment out(Net::System::MakeSharedBytes(64));
  EXPECT_THROW(GameNodeBind().Write(four, out), Net::Rt::InvalidOperationException);
}

TEST(BindingFormatTest, WritingPastTheBufferFails) {
  // This vector needs 16 bytes, one for the mask and five for each float, but only 4 are there.
  Segment s(Net::System::MakeSharedBytes(4));
  EXPECT_THROW(NetVector3Bind().Write(Net::Vector3(1, 2, 3), s), Net::Rt::IndexOutOfRangeException);
  Segment full(Net::System::MakeSharedBytes(0));
  // Even a zero vector needs one byte for its mask, which an empty buffer cannot take.
  EXPECT_THROW(NetVector3Bind().Write(Net::Vector3(), full), Net::Rt::IndexOutOfRangeException);
}

TEST(BindingFormatTest, TypeErasedPairTakesOnlyTheServedType) {
  Segment s(Net::System::MakeSharedBytes(64));
  const NetVector3Bind bind;
  bind.WriteValue(Net::Rt::Object(Net::Vector3(1, 0, 2)), s);
  // One mask byte plus two floats of five bytes each.
  EXPECT_EQ(s.Position, 11);
  EXPECT_THROW(bind.WriteValue(Net::Rt::Object(), s), Net::Rt::NullReferenceException);
  // A Vector2 is not converted, although its components would fit into a Vector3.
  EXPECT_THROW(bind.WriteValue(Net::Rt::Object(Net::Vector2(1, 2)), s),
               Net::Rt::InvalidCastException);
  // Goes back to the start to read the vector written first.
  s.Position = 0;
  const Net::Rt::Object back = bind.ReadValue(s);
  ASSERT_TRUE(back.Is<Net::Vector3>());
  EXPECT_EQ(back.As<Net::Vector3>().z, 2);
}

}  // namespace
