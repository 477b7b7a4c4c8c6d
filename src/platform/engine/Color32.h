// The engine's 32-bit colour, one byte per channel. Converts to and from
// the float colour (byte / 255 one way; clamp, scale by 255 and round
// halves to even the other). A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Color.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}

  // Each channel: the component clamped to [0, 1] times 255, rounded with
  // halves to even; a NaN component gives 0.
  Color32(const Color& c);
  operator Color() const;

  friend bool operator==(const Color32& x, const Color32& y) = default;

  std::string ToString() const;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Color32, "VentorEngine.Color32") {
  b.Field("r", &VentorEngine::Color32::r)
      .Field("g", &VentorEngine::Color32::g)
      .Field("b", &VentorEngine::Color32::b)
      .Field("a", &VentorEngine::Color32::a);
}
