// The framework's 32-bit colour (one byte per channel) with an optional
// HTML text `hex`, convertible to and from the engine's 32-bit colour (a
// non-empty hex wins towards the engine; from the engine hex becomes the
// colour's 6-digit RGB text) and to and from the framework's Color.
// A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/math/Color.h"
#include "platform/engine/Color32.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  std::string hex;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  Color32(const VentorEngine::Color32& c);
  // The four bytes when hex is empty; otherwise the parse of "#" + hex,
  // each channel clamped to [0, 1], times 255, rounded halves to even.
  operator VentorEngine::Color32() const;
  // Each channel: truncation of (component clamped to [0, 1]) * 255; NaN 0.
  Color32(const Color& c);
  // byte / 255.
  operator Color() const;

  // t clamped to [0, 1].
  static Color32 Lerp(const Color32& a, const Color32& b, float t);
  // Results outside 0..255 saturate.
  static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

  // "RGBA({0}, {1}, {2}, {3})"
  std::string ToString() const;
  // The same with each channel under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;
};

}  // namespace Net

NET_TYPE(Net::Color32, "Net.Color32") {
  b.Field("r", &Net::Color32::r)
      .Field("g", &Net::Color32::g)
      .Field("b", &Net::Color32::b)
      .Field("a", &Net::Color32::a)
      .Field("hex", &Net::Color32::hex);
}
