/*
 * Tests the conversion helpers: bit access within a byte, and turning text into boxed values by
 * type name or by Type. Failures take two forms, which callers must tell apart: an unknown type
 * name or an engine value with the wrong number of components gives a null object, while bad text
 * for a base type throws.
 */
#include "serialization/NetConvertBase.h"

#include <gtest/gtest.h>

#include "platform/engine/Color32.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Game {
enum class Mood : std::uint8_t { Calm = 1, Angry = 7 };
}
NET_TYPE(Game::Mood, "Game.Mood") {
  b.Enumerator("Calm", Game::Mood::Calm).Enumerator("Angry", Game::Mood::Angry);
}

namespace {

using Net::Serialize::NetConvertBase;

TEST(NetConvertBaseTest, MaskBitsAreNumberedFromOne) {
  std::uint8_t b = 0;
  NetConvertBase::SetBit(b, 1, true);
  EXPECT_EQ(b, 0x01);
  NetConvertBase::SetBit(b, 8, true);
  EXPECT_EQ(b, 0x81);
  NetConvertBase::SetBit(b, 0, true);  // index 0 changes nothing
  EXPECT_EQ(b, 0x81);
  NetConvertBase::SetBit(b, 1, false);
  EXPECT_EQ(b, 0x80);
  // Index 0 reads as true even from an empty byte, although SetBit ignores it.
  EXPECT_TRUE(NetConvertBase::GetBit(0x00, 0));
  EXPECT_TRUE(NetConvertBase::GetBit(0x80, 8));
  EXPECT_FALSE(NetConvertBase::GetBit(0x80, 7));
  // Member i sits at bit i mod 8: members 0 and 9 of a mask.
  std::uint8_t mask[2] = {};
  // Member 9 falls in byte 9 / 8 = 1 at index 9 % 8 + 1 = 2, which is 0x02.
  for (int i : {0, 9}) NetConvertBase::SetBit(mask[i / 8], i % 8 + 1, true);
  EXPECT_EQ(mask[0], 0x01);
  EXPECT_EQ(mask[1], 0x02);

  // Counted from bit 3 upwards the source holds 1, 0, 1, 1; placed from bit 1 upwards, that reads
  // 1101.
  EXPECT_EQ(NetConvertBase::GetBitArray(0b1011'0100, 3, 7, 1), 0b1101);
  std::uint8_t data = 0xF0;
  // Only the low half is overwritten: F0 takes the bits of 5 and becomes F5.
  NetConvertBase::SetBitArray(data, 1, 0b0000'0101, 1, 4);
  EXPECT_EQ(data, 0xF5);
}

TEST(NetConvertBaseTest, ParsesBaseAndEngineTypesFromText) {
  // Blanks around a number are ignored.
  EXPECT_EQ(NetConvertBase::StringToValue("System.Int32", " -42 ").As<std::int32_t>(), -42);
  EXPECT_EQ(NetConvertBase::StringToValue("System.Boolean", "True").As<bool>(), true);
  EXPECT_EQ(NetConvertBase::StringToValue("System.Char", "中").As<char16_t>(), u'中');
  EXPECT_EQ(NetConvertBase::StringToValue("System.Single", "1.5").As<float>(), 1.5f);
  EXPECT_EQ(NetConvertBase::StringToValue("System.String", "txt").As<std::string>(), "txt");

  const auto v = NetConvertBase::StringToValue("VentorEngine.Vector3", "(1, 2, 3)");
  ASSERT_TRUE(v.Is<VentorEngine::Vector3>());
  EXPECT_EQ(v.As<VentorEngine::Vector3>().z, 3);
  // Two components for a Vector3 give null, not a vector with z left at zero.
  EXPECT_TRUE(NetConvertBase::StringToValue("VentorEngine.Vector3", "(1, 2)").IsNull());
  const auto r = NetConvertBase::StringToValue("VentorEngine.Rect",
                                               "(x:1.00, y:2.00, width:3.00, height:4.00)");
  EXPECT_EQ(r.As<VentorEngine::Rect>().height, 4);
  const auto c = NetConvertBase::StringToValue("VentorEngine.Color32", "RGBA(255, 0, 10, 128)");
  EXPECT_EQ(c.As<VentorEngine::Color32>().a, 128);
  EXPECT_TRUE(NetConvertBase::StringToValue("Game.Unknown", "1").IsNull());
}

TEST(NetConvertBaseTest, EnumerationsOnlyThroughTheirType) {
  const auto* mood = Net::Rt::TypeOf<Game::Mood>();
  EXPECT_EQ(NetConvertBase::StringToValue(mood, "Angry").As<Game::Mood>(), Game::Mood::Angry);
  EXPECT_EQ(NetConvertBase::StringToValue(mood, "1").As<Game::Mood>(), Game::Mood::Calm);
  // The same text works through the Type above, by name or by number, but the type's name alone is
  // not enough for an enumeration.
  EXPECT_TRUE(NetConvertBase::StringToValue("Game.Mood", "Angry").IsNull());
}

TEST(NetConvertBaseTest, BadNumbersFailLikeTheStandardConversion) {
  struct Case {
    const char* type;
    const char* text;
  } formatCases[] = {
      {"System.Int32", "12x"},   {"System.Int32", ""},  {"System.Single", "0x10"},
      {"System.Boolean", "yes"}, {"System.Char", "ab"},
  };
  for (const auto& c : formatCases) {
    SCOPED_TRACE(c.text);
    EXPECT_THROW(NetConvertBase::StringToValue(c.type, c.text), Net::Rt::FormatException);
  }
  // 256 is a well-formed number, just above the 255 a byte can hold, hence a different exception
  // from the malformed texts.
  EXPECT_THROW(NetConvertBase::StringToValue("System.Byte", "256"), Net::Rt::OverflowException);
}

}  // namespace
