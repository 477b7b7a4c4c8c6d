#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/math/Color.h"
#include "core/math/Color32.h"
#include "core/math/Rect.h"
#include "platform/engine/ColorUtility.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Color;
using Net::Color32;
using Net::Rect;
using Net::Vector2;
using Net::Vector3;
namespace Engine = VentorEngine;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(RectTest, PropertiesAndEdgeSetters) {
  Rect r(1, 2, 3, 4);
  EXPECT_EQ(r.xMax(), 4);
  EXPECT_EQ(r.yMax(), 6);
  EXPECT_TRUE(r.center().Equals(Vector2(2.5f, 4)));
  EXPECT_EQ(r.right(), 4);
  EXPECT_EQ(r.bottom(), 6);
  r.xMin(0);  // keeps xMax
  EXPECT_EQ(r.width(), 4);
  EXPECT_EQ(r.xMax(), 4);
  r.max(Vector2(10, 10));
  EXPECT_TRUE(r.size().Equals(Vector2(10, 8)));
  r.center(Vector2(0, 0));
  EXPECT_TRUE(r.position().Equals(Vector2(-5, -4)));
  EXPECT_TRUE(Rect::MinMaxRect(1, 1, 3, 4) == Rect(1, 1, 2, 3));
  EXPECT_TRUE(Rect() == Rect::zero);
  EXPECT_TRUE(Rect(Vector2(1, 2), Vector2(3, 4)) == Rect(1, 2, 3, 4));
}

TEST(RectTest, ContainsAndOverlaps) {
  const Rect r(0, 0, 2, 2);
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0}, true}, {{1.999f, 1}, true}, {{2, 1}, false}, {{-0.001f, 1}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p.ToString("R"));
    EXPECT_EQ(r.Contains(c.p), c.inside);
  }
  const Rect inverted(2, 2, -2, -2);
  EXPECT_FALSE(inverted.Contains(Vector3(1, 1, 0)));
  EXPECT_TRUE(inverted.Contains(Vector3(1, 1, 0), true));
  EXPECT_TRUE(r.ContainsXZ(Vector3(1, 50, 1)));
  EXPECT_FALSE(r.ContainsXZ(Vector3(1, 1, 5)));
  EXPECT_TRUE(r.Overlaps(Rect(1, 1, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));  // touching edges do not overlap
  EXPECT_FALSE(r.Overlaps(Rect(3, 3, -2, -2)));
  EXPECT_TRUE(r.Overlaps(Rect(3, 3, -2, -2), true));
  EXPECT_TRUE(Rect::OrderMinMax(inverted) == Rect(0, 0, 2, 2));
  EXPECT_TRUE(
      Rect::PointToNormalized(Rect(0, 0, 4, 2), Vector2(1, 1)).Equals(Vector2(0.25f, 0.5f)));
  EXPECT_TRUE(Rect::NormalizedToPoint(Rect(0, 0, 4, 2), Vector2(0.25f, 2)).Equals(Vector2(1, 2)));
}

TEST(RectTest, EngineConversionComparisonAndMixedArithmetic) {
  const Engine::Rect e = Rect(1, 2, 3, 4);
  EXPECT_EQ(e.width, 3);
  EXPECT_TRUE(Rect(e) == Rect(1, 2, 3, 4));
  EXPECT_TRUE(Rect(1, 2, 3, 4) == e);
  EXPECT_FALSE(e == Rect(1, 2, 3, 4.0001f));  // exact
  static_assert(std::is_same_v<decltype(Rect() + Engine::Rect()), Rect>);
  static_assert(std::is_same_v<decltype(Engine::Rect() - Rect()), Engine::Rect>);
  EXPECT_TRUE(Rect(1, 2, 3, 4) + Engine::Rect(1, 1, 1, 1) == Rect(2, 3, 4, 5));
  EXPECT_TRUE(Engine::Rect(10, 10, 10, 10) - Rect(1, 2, 3, 4) == Engine::Rect(9, 8, 7, 6));
  EXPECT_TRUE(Engine::Rect(8, 8, 8, 8) / Rect(1, 2, 4, 8) == Engine::Rect(8, 4, 2, 1));
}

TEST(RectTest, TextForms) {
  EXPECT_EQ(Rect(1, 2.5f, 3.125f, 4).ToString(), "(x:1.00, y:2.50, width:3.13, height:4.00)");
  EXPECT_EQ(Rect(1, 2, 3, 4).ToString("F0"), "(x:1, y:2, width:3, height:4)");
}

TEST(ColorTest, EqualityIgnoresHexAndIsExact) {
  Color a(1, 0.5f, 0, 1);
  Color b = a;
  b.hex = "FF8000FF";
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a == Color(1, 0.5f, 0.0000001f, 1));
  EXPECT_TRUE(a == Engine::Color(1, 0.5f, 0, 1));
  EXPECT_TRUE(Engine::Color(1, 0.5f, 0, 1) == b);
  EXPECT_FALSE(Color(kNaN, 0, 0, 0) == Color(kNaN, 0, 0, 0));
  EXPECT_EQ(Color(1, 1, 1).a, 1);
  EXPECT_TRUE(Color::yellow == Color(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_TRUE(Color::grey == Color::gray);
  EXPECT_TRUE(Color::red.hex.empty());
}

TEST(ColorTest, ToEngineUsesHexWhenSet) {
  struct Case {
    std::string hex;
    Engine::Color expected;
  };
  const Case cases[] = {
      {"", Engine::Color(0.25f, 0.5f, 0.75f, 1)},  // the components
      {"FF0000", Engine::Color(1, 0, 0, 1)},       // parser wins
      {"00FF0080", Engine::Color(0, 1, 0, 128 / 255.0f)},
      {"zz", Engine::Color(0, 0, 0, 0)},  // failed parse still wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    Color color(0.25f, 0.5f, 0.75f, 1);
    color.hex = c.hex;
    const Engine::Color e = color;
    EXPECT_EQ(e, c.expected);
  }
}

TEST(ColorTest, FromEngineWritesTheEightDigitText) {
  const Color c = Engine::Color(1, 0, 0.2f, 0.5f);
  EXPECT_EQ(c.hex, "FF003380");  // 0.5 * 255 = 127.5 rounds to even: 128
  EXPECT_EQ(c.b, 0.2f);
  const Color clampedText = Engine::Color(2, -1, 0, 1);
  EXPECT_EQ(clampedText.hex, "FF0000FF");
  EXPECT_EQ(clampedText.r, 2);
}

TEST(ColorTest, ToColor32TruncatesAfterClamping) {
  struct Case {
    float in;
    std::uint8_t out;
  };
  const Case cases[] = {
      {0, 0},   {1, 255}, {0.999f, 254}, {0.5f, 127},
      {2, 255}, {-1, 0},  {kNaN, 0},     {std::numeric_limits<float>::infinity(), 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const Color32 c32 = Color(c.in, c.in, c.in, c.in);
    EXPECT_EQ(c32.r, c.out);
    EXPECT_EQ(c32.a, c.out);
    EXPECT_TRUE(c32.hex.empty());
  }
  const Color back = Color32(255, 0, 51, 128);
  EXPECT_TRUE(back == Color(1, 0, 0.2f, 128 / 255.0f));
}

TEST(ColorTest, Color32EngineConversions) {
  const Color32 fromEngine = Engine::Color32(255, 128, 1, 7);
  EXPECT_EQ(fromEngine.hex, "FF8001");
  EXPECT_EQ(fromEngine.g, 128);
  EXPECT_EQ(fromEngine.a, 7);

  Color32 plain(1, 2, 3, 4);
  EXPECT_EQ(Engine::Color32(plain), Engine::Color32(1, 2, 3, 4));
  plain.hex = "0A0B0C";
  EXPECT_EQ(Engine::Color32(plain), Engine::Color32(10, 11, 12, 255));
  plain.hex = "F00";  // short form: each digit doubled
  EXPECT_EQ(Engine::Color32(plain), Engine::Color32(255, 0, 0, 255));
  plain.hex = "nothex";
  EXPECT_EQ(Engine::Color32(plain), Engine::Color32(0, 0, 0, 0));
}

TEST(ColorTest, Color32LerpSaturates) {
  const Color32 a(0, 100, 200, 255), b(255, 100, 0, 0);
  const Color32 mid = Color32::Lerp(a, b, 0.5f);
  EXPECT_EQ(mid.r, 127);
  EXPECT_EQ(mid.b, 100);
  EXPECT_EQ(Color32::Lerp(a, b, 3).r, 255);  // clamped t
  const Color32 past = Color32::LerpUnclamped(a, b, 2);
  EXPECT_EQ(past.r, 255);  // 510 saturates rather than wrapping
  EXPECT_EQ(past.b, 0);    // -200 saturates at 0
  EXPECT_EQ(Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
  EXPECT_EQ(Color32(1, 2, 3, 255).ToString("X2"), "RGBA(01, 02, 03, FF)");
}

TEST(ColorTest, ArithmeticHsvAndText) {
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) + Color(0.25f, 0, 0, 0) == Color(0.75f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(Color(1, 1, 1, 1) * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(Color(1, 1, 1, 1) / 2 == Color(0.5f, 0.5f, 0.5f, 0.5f));
  static_assert(std::is_same_v<decltype(Engine::Color() * Color()), Engine::Color>);
  static_assert(std::is_same_v<decltype(Color() * Engine::Color()), Color>);
  EXPECT_EQ(Engine::Color(1, 1, 1, 1) - Color(0.5f, 0, 0, 0), Engine::Color(0.5f, 1, 1, 1));
  EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2) == Color::white);
  EXPECT_NEAR(Color(1, 1, 1).grayscale(), 1, 1e-6);
  EXPECT_EQ(Color(0.1f, 0.7f, 0.3f).maxColorComponent(), 0.7f);
  EXPECT_TRUE(Color(0.2f, 0.4f, 0.6f, 0.8f).RGBMultiplied(2) == Color(0.4f, 0.8f, 1.2f, 0.8f));
  EXPECT_TRUE(Color(0.2f, 0.4f, 0.6f, 0.8f).AlphaMultiplied(0.5f) == Color(0.2f, 0.4f, 0.6f, 0.4f));

  for (const Color& c : {Color(1, 0, 0), Color(0.2f, 0.6f, 0.4f), Color(0.1f, 0.2f, 0.9f),
                         Color(0.5f, 0.5f, 0.5f)}) {
    SCOPED_TRACE(c.ToString());
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    const Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5);
    EXPECT_NEAR(back.g, c.g, 1e-5);
    EXPECT_NEAR(back.b, c.b, 1e-5);
  }
  EXPECT_EQ(Color::HSVToRGB(0, 1, 2, false).r, 1);
  EXPECT_EQ(Color::HSVToRGB(0, 1, 2, true).r, 2);

  EXPECT_EQ(Color(1, 0.5f, 0.0625f, 1).ToString(), "RGBA(1.000, 0.500, 0.063, 1.000)");
  EXPECT_EQ(Color(1, 0.5f, 0, 1).ToString("F1"), "RGBA(1.0, 0.5, 0.0, 1.0)");
  Color idx;
  idx[2] = 0.5f;
  EXPECT_EQ(idx.b, 0.5f);
  try {
    (void)idx[4];
    FAIL();
  } catch (const Net::Rt::IndexOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Invalid Vector3 index!");
  }
}

TEST(ColorUtilityTest, ParsesTheHtmlForms) {
  struct Case {
    const char* text;
    bool ok;
    Engine::Color32 expected;
  };
  const Case cases[] = {
      {"#FF8000", true, {255, 128, 0, 255}},
      {"#ff800040", true, {255, 128, 0, 64}},
      {"#F80", true, {255, 136, 0, 255}},
      {"#F804", true, {255, 136, 0, 68}},
      {"red", true, {255, 0, 0, 255}},
      {"Grey", true, {128, 128, 128, 255}},
      {"FF8000", false, {0, 0, 0, 0}},      // hex needs the "#"
      {"#FF80", true, {255, 255, 136, 0}},  // short RGBA
      {"#FF800", false, {0, 0, 0, 0}},
      {"#GG0000", false, {0, 0, 0, 0}},
      {"", false, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Engine::Color color(1, 1, 1, 1);
    EXPECT_EQ(Engine::ColorUtility::TryParseHtmlString(c.text, color), c.ok);
    EXPECT_EQ(Engine::Color32(color), c.expected);
  }
  EXPECT_EQ(Engine::ColorUtility::ToHtmlStringRGB(Engine::Color(1, 0.5f, 0, 1)), "FF8000");
  EXPECT_EQ(Engine::ColorUtility::ToHtmlStringRGBA(Engine::Color(0, 0, 1, 0)), "0000FF00");
}

}  // namespace
