// The framework's float colour (r, g, b, a) with an optional HTML text
// `hex` (no leading "#"), convertible to and from the engine's colour:
// towards the engine a non-empty hex wins over the components, from the
// engine hex becomes the colour's 8-digit RGBA text. hex takes no part in
// equality (exact on r, g, b, a) nor in any serialised form.
// A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/math/Vector4.h"
#include "platform/engine/Color.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  std::string hex;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // a = 1.
  constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1) {}
  // From the engine: the components, and hex = its "RRGGBBAA" text.
  Color(const VentorEngine::Color& c);
  // To the engine: (r, g, b, a) when hex is empty; otherwise the colour the
  // engine's parser makes of "#" + hex, whether or not it succeeds.
  operator VentorEngine::Color() const;
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color white;
  static const Color black;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  // Throws IndexOutOfRangeException "Invalid Vector3 index!" outside 0..3.
  float operator[](int index) const;
  float& operator[](int index);

  // t clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  Color RGBMultiplied(float multiplier) const {
    return {r * multiplier, g * multiplier, b * multiplier, a};
  }
  Color RGBMultiplied(const Color& m) const { return {r * m.r, g * m.g, b * m.b, a}; }
  Color AlphaMultiplied(float multiplier) const { return {r, g, b, a * multiplier}; }
  // 0.299 r + 0.587 g + 0.114 b.
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const;

  static void RGBToHSV(const Color& rgbColor, float& H, float& S, float& V);
  static Color HSVToRGB(float H, float S, float V) { return HSVToRGB(H, S, V, true); }
  // Without hdr the channels are clamped to [0, 1].
  static Color HSVToRGB(float H, float S, float V, bool hdr);

  // r, g, b, a exactly; hex is ignored.
  friend bool operator==(const Color& x, const Color& y);
  friend bool operator==(const Color& x, const VentorEngine::Color& y);
  friend bool operator==(const VentorEngine::Color& x, const Color& y) { return y == x; }

  // Exact on r, g, b, a (NaN equals NaN).
  bool Equals(const Color& other) const;
  std::int32_t GetHashCode() const;
  // "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})"
  std::string ToString() const;
  // "RGBA({0}, {1}, {2}, {3})" with each component under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;
};

inline const Color Color::red{1, 0, 0, 1};
inline const Color Color::green{0, 1, 0, 1};
inline const Color Color::blue{0, 0, 1, 1};
inline const Color Color::white{1, 1, 1, 1};
inline const Color Color::black{0, 0, 0, 1};
inline const Color Color::yellow{1, 0.921568632f, 0.0156862754f, 1};
inline const Color Color::cyan{0, 1, 1, 1};
inline const Color Color::magenta{1, 0, 1, 1};
inline const Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline const Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline const Color Color::clear{0, 0, 0, 0};

Color operator+(const Color& x, const Color& y);
Color operator-(const Color& x, const Color& y);
Color operator*(const Color& x, const Color& y);
Color operator*(const Color& x, float d);
Color operator*(float d, const Color& x);
Color operator/(const Color& x, float d);

// Mixed with the engine's colour: channel by channel, the result of the
// left operand's type.
Color operator+(const Color& x, const VentorEngine::Color& y);
Color operator-(const Color& x, const VentorEngine::Color& y);
Color operator*(const Color& x, const VentorEngine::Color& y);
Color operator/(const Color& x, const VentorEngine::Color& y);
VentorEngine::Color operator+(const VentorEngine::Color& x, const Color& y);
VentorEngine::Color operator-(const VentorEngine::Color& x, const Color& y);
VentorEngine::Color operator*(const VentorEngine::Color& x, const Color& y);
VentorEngine::Color operator/(const VentorEngine::Color& x, const Color& y);

}  // namespace Net

NET_TYPE(Net::Color, "Net.Color") {
  b.Field("r", &Net::Color::r)
      .Field("g", &Net::Color::g)
      .Field("b", &Net::Color::b)
      .Field("a", &Net::Color::a)
      .Field("hex", &Net::Color::hex);
}
