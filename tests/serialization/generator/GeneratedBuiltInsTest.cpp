// The framework's built-in bindings, generated at build time from the
// types' descriptions, against the hand-written ones: over randomised values
// both write the same bytes, and what the generated ones read back the
// hand-written ones write the same again. The generated sources are
// compiled inside namespace Generated, so `Binding::X` names the generated
// X here and `::Binding::X` the hand-written one.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/ArrayBind.h"
#include "serialization/BaseArrayBind.h"
#include "serialization/BaseBind.h"
#include "serialization/BaseListBind.h"
#include "serialization/BindReadGuard.h"
#include "serialization/BindType.h"
#include "serialization/BindingType.h"
#include "serialization/Fast2Access.h"
#include "serialization/GenericBind.h"
#include "serialization/IBindingType.h"
#include "serialization/ISerialize.h"
#include "serialization/NetColor32Bind.h"
#include "serialization/NetColorBind.h"
#include "serialization/NetConvertBase.h"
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
#include "serialization/VentorEngineVector2Bind.h"
#include "serialization/VentorEngineVector3Bind.h"
#include "serialization/VentorEngineVector3IntBind.h"
#include "serialization/VentorEngineVector4Bind.h"
#include "support/BindingBytes.h"

namespace Generated::Binding {
using ::Binding::ArrayBind;
using ::Binding::GenericBind;
}  // namespace Generated::Binding

namespace Generated {
// A binding comes after the bindings it uses.
// clang-format off
#include "builtins/NetVector2Bind.h"
#include "builtins/NetVector3Bind.h"
#include "builtins/NetVector4Bind.h"
#include "builtins/NetQuaternionBind.h"
#include "builtins/NetRectBind.h"
#include "builtins/NetColorBind.h"
#include "builtins/NetColor32Bind.h"
#include "builtins/VentorEngineVector2Bind.h"
#include "builtins/VentorEngineVector3Bind.h"
#include "builtins/VentorEngineVector4Bind.h"
#include "builtins/VentorEngineQuaternionBind.h"
#include "builtins/VentorEngineRectBind.h"
#include "builtins/VentorEngineColorBind.h"
#include "builtins/VentorEngineColor32Bind.h"
#include "builtins/VentorEngineVector3IntBind.h"
#include "builtins/NetShareOperationBind.h"
#include "builtins/NetShareOperationListBind.h"
#include "provider/BindingType.h"
// clang-format on
}  // namespace Generated

namespace {

using GeneratorTest::Bytes;
using GeneratorTest::ReadBack;
using GeneratorTest::Written;
using Net::Rt::Object;
using Net::Rt::TypeCode;
using Rng = std::mt19937;

// Each ExpectSameBindings call starts a new engine from this seed, so the index printed on a
// failure names the same value again on the next run of the same build.
constexpr std::uint32_t kSeed = 20240611;
// Rounds per type. A round compares one record, one array and one list, so every type goes through
// 900 comparisons when nothing fails.
constexpr int kValues = 300;

// A quarter of the draws are plain zero, on top of the zeros in the table, so records with absent
// members turn up often and the presence masks vary.
float RandomFloat(Rng& rng) {
  // Values on which two zero tests could disagree: -0.0 equals 0.0 but has other bits, 1e-40 is
  // below the smallest normal float, and NaN is unequal even to itself.
  static constexpr float kSpecial[] = {0.0f,
                                       -0.0f,
                                       1.0f,
                                       0.1f,
                                       -0.17f,
                                       1e-40f,
                                       std::numeric_limits<float>::quiet_NaN(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::max()};
  switch (rng() % 4) {
    case 0:
      return 0.0f;
    case 1:
      return kSpecial[rng() % std::size(kSpecial)];
    case 2:
      return std::uniform_real_distribution<float>(-0.3f, 0.3f)(rng);
    default:
      return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng);
  }
}

// The empty text stands twice among six entries, so a third of the draws are empty. The Chinese
// text has two characters but six bytes in UTF-8, which tells a byte length from a character
// count.
std::string RandomText(Rng& rng) {
  static const char* kTexts[] = {"", "", "a", "名字", "scene/object-7", "\x7f"};
  return kTexts[rng() % std::size(kTexts)];
}

// Declared ahead because Fill and RandomValue call each other: a record's member may itself be a
// record or an array of records.
void Fill(const Net::Rt::Type* type, void* instance, Rng& rng, int depth);

// A random value of a member type the built-in records use.
Object RandomValue(const Net::Rt::Type* type, Rng& rng, int depth) {
  // Drawn before the switch, so it uses up one number for floats and texts too, which ignore it.
  // Moving it changes every later value of the sequence.
  const bool zero = rng() % 3 == 0;
  switch (type->Code()) {
    case TypeCode::Single:
      return Object(RandomFloat(rng));
    case TypeCode::Byte:
      return Object(static_cast<std::uint8_t>(zero ? 0 : rng()));
    case TypeCode::Int32: {
      // Values around the signed byte limit, the two ends of the range, and -1 with all its bits
      // set. An integer is zero in a third of the draws, one of these in another third, and any
      // value in the rest.
      static constexpr std::int32_t kEdges[] = {-1, 1, 127, 128, INT32_MIN, INT32_MAX};
      const auto v =
          rng() % 2 ? kEdges[rng() % std::size(kEdges)] : static_cast<std::int32_t>(rng());
      return Object(zero ? 0 : v);
    }
    case TypeCode::UInt32:
      return Object(zero ? 0u : static_cast<std::uint32_t>(rng()));
    case TypeCode::String:
      return Object(RandomText(rng));
    default:
      break;
  }
  if (type->IsArray()) {
    // A null array and an empty one are different inputs, and both must occur: null comes from
    // here, empty from a count of 0 below.
    if (rng() % 4 == 0) return Object();  // null
    const int count = static_cast<int>(rng() % 4);
    // The element type is known only at run time, so the array is made and filled through the
    // type's collection accessors, by address.
    Object array = type->Collection()->Create(count);
    for (int i = 0; i < count; ++i)
      type->Collection()->Set(array.Address(), i, RandomValue(type->ElementType(), rng, depth + 1));
    return array;
  }
  // The instance lives inside the Object. Fill writes through its address, and the filled Object
  // is then returned.
  Object record = type->CreateInstance();
  Fill(type, record.Address(), rng, depth + 1);
  return record;
}

// Every field, public or not, gets a random value.
void Fill(const Net::Rt::Type* type, void* instance, Rng& rng, int depth) {
  // Stops a type that contains itself from recursing without end. A record held in an array member
  // of the top record arrives here with depth 2: one step for the element, one for the record. The
  // assertion returns from this call alone; ExpectSameBindings notices the failure later.
  ASSERT_LT(depth, 4);
  for (const Net::Rt::Member& member : type->Members())
    if (member.IsField() && member.CanWrite())
      member.Set(instance, RandomValue(member.MemberType(), rng, depth));
}

// T needs a type description, since the members are found and set through it. Starting from a
// value-initialised T keeps members that Fill skips at a fixed value.
template <typename T>
T RandomRecord(Rng& rng) {
  T value{};
  Fill(Net::Rt::TypeOf<T>(), &value, rng, 0);
  return value;
}

// Same bytes for the value; what the generated binding reads back, the
// hand-written one writes the same again.
template <typename Hand, typename Made, typename T>
void ExpectSame(const T& value, int index) {
  // Bytes are compared and not values: a NaN member would make two equal records look different,
  // and T needs no equality operator.
  const Bytes hand = Written<Hand>(value);
  const Bytes made = Written<Made>(value);
  // Stops here on a mismatch, since reading back bytes already known to differ would only add a
  // second, misleading failure.
  ASSERT_EQ(made, hand) << "value " << index;
  ASSERT_EQ(Written<Hand>(ReadBack<Made>(made)), hand) << "value " << index;
}

// Takes both sets of three bindings for one type: single value, array and list. The three
// comparisons of a round draw from one engine, so their order decides which values each of them
// sees.
template <typename T, typename HandBind, typename HandArray, typename HandList, typename MadeBind,
          typename MadeArray, typename MadeList>
void ExpectSameBindings() {
  Rng rng(kSeed);
  for (int i = 0; i < kValues; ++i) {
    ExpectSame<HandBind, MadeBind>(RandomRecord<T>(rng), i);
    // Zero to three items, so about every fourth container is empty.
    std::vector<T> array(rng() % 4);
    for (T& item : array) item = RandomRecord<T>(rng);
    ExpectSame<HandArray, MadeArray>(array, i);
    // The list holds the same items as the array just compared, so a failure here alone points at
    // the list binding.
    ExpectSame<HandList, MadeList>(Net::Rt::List<T>(array), i);
    // A fatal assertion leaves only the helper it is in, so the loop has to ask. The answer covers
    // the whole running test: after one type fails, the types listed after it stop after their
    // first round.
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Builds the six binding names from N, so a type's bindings must follow that naming. The do block
// makes the macro one statement and ends the trace with it, so a later type's failure is not
// labelled with this name.
#define NET_EXPECT_SAME_BINDINGS(T, N)                                                            \
  do {                                                                                            \
    SCOPED_TRACE(#N);                                                                             \
    ExpectSameBindings<T, ::Binding::N##Bind, ::Binding::N##ArrayBind, ::Binding::N##GenericBind, \
                       Generated::Binding::N##Bind, Generated::Binding::N##ArrayBind,             \
                       Generated::Binding::N##GenericBind>();                                     \
  } while (false)

TEST(GeneratedBuiltInsTest, FrameworkMathBindingsWriteTheHandWrittenBytes) {
  NET_EXPECT_SAME_BINDINGS(Net::Vector2, NetVector2);
  NET_EXPECT_SAME_BINDINGS(Net::Vector3, NetVector3);
  NET_EXPECT_SAME_BINDINGS(Net::Vector4, NetVector4);
  NET_EXPECT_SAME_BINDINGS(Net::Quaternion, NetQuaternion);
  NET_EXPECT_SAME_BINDINGS(Net::Rect, NetRect);
  NET_EXPECT_SAME_BINDINGS(Net::Color, NetColor);
  NET_EXPECT_SAME_BINDINGS(Net::Color32, NetColor32);
}

TEST(GeneratedBuiltInsTest, EngineMathBindingsWriteTheHandWrittenBytes) {
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Vector2, VentorEngineVector2);
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Vector3, VentorEngineVector3);
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Vector4, VentorEngineVector4);
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Quaternion, VentorEngineQuaternion);
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Rect, VentorEngineRect);
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Color, VentorEngineColor);
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Color32, VentorEngineColor32);
  NET_EXPECT_SAME_BINDINGS(VentorEngine::Vector3Int, VentorEngineVector3Int);
}

TEST(GeneratedBuiltInsTest, OperationBindingsWriteTheHandWrittenBytes) {
  NET_EXPECT_SAME_BINDINGS(Net::Share::Operation, NetShareOperation);
  NET_EXPECT_SAME_BINDINGS(Net::Share::OperationList, NetShareOperationList);
}

// The format's own examples, through the generated bindings.
TEST(GeneratedBuiltInsTest, GeneratedBindingsWriteTheFormatsExamples) {
  // Two mask bytes come first: 0x81 has bits 0 and 7 set, for cmd and identity. Then cmd as the
  // single byte 0x6D (109), and identity as a length of 2 followed by 0x11 0x27, which is 10001
  // (0x2711) with the low byte first.
  Net::Share::Operation op;
  op.cmd = 109;
  op.identity = 10001;
  EXPECT_EQ(Written<Generated::Binding::NetShareOperationBind>(op),
            (Bytes{0x81, 0x00, 0x6D, 0x02, 0x11, 0x27}));
  // Mask 0x03 says both members are present, 0x01 0x05 is frame 5 in one byte, 0x01 0x01 is a
  // count of one, and the six bytes of op follow unchanged.
  Net::Share::OperationList list(5, {op});
  EXPECT_EQ(Written<Generated::Binding::NetShareOperationListBind>(list),
            (Bytes{0x03, 0x01, 0x05, 0x01, 0x01, 0x81, 0x00, 0x6D, 0x02, 0x11, 0x27}));
  // Without operations mask bit 1 stays clear and not even a count is written.
  EXPECT_EQ(Written<Generated::Binding::NetShareOperationListBind>(Net::Share::OperationList(5)),
            (Bytes{0x01, 0x01, 0x05}));
  // Mask 0x09 is bit 0 for r and bit 3 for a. These byte members follow raw, without the length
  // that integers carry.
  Net::Color32 red;
  red.r = 255;
  red.a = 128;
  EXPECT_EQ(Written<Generated::Binding::NetColor32Bind>(red), (Bytes{0x09, 0xFF, 0x80}));
  // The count 2 takes a length byte and a value byte; each zero vector is then a lone empty mask.
  EXPECT_EQ(Written<Generated::Binding::NetVector3ArrayBind>(std::vector<Net::Vector3>(2)),
            (Bytes{0x01, 0x02, 0x00, 0x00}));
}

TEST(GeneratedBuiltInsTest, GeneratedProviderListsTheFrameworksPairsInItsOrder) {
  const ::Binding::BindingType hand;
  const Generated::Binding::GeneratedBindingType made;
  // Must be fatal: the loop runs to the hand-written table's size and indexes the generated one
  // with it.
  ASSERT_EQ(made.BindTypes().size(), hand.BindTypes().size());
  for (std::size_t i = 0; i < hand.BindTypes().size(); ++i) {
    SCOPED_TRACE(hand.BindTypes()[i].second.FullName());
    EXPECT_EQ(made.BindTypes()[i].first, hand.BindTypes()[i].first);
    EXPECT_EQ(made.BindTypes()[i].second.FullName(), hand.BindTypes()[i].second.FullName());
  }
}

}  // namespace
