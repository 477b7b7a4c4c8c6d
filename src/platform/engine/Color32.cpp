#include "platform/engine/Color32.h"

#include <cmath>

#include "platform/runtime/Format.h"

namespace VentorEngine {
namespace {

std::uint8_t ToByte(float component) {
  if (!(component > 0)) return 0;  // also NaN
  if (component >= 1) return 255;
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<std::uint8_t>(std::nearbyint(static_cast<double>(component * 255.0f)));
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

std::string Color32::ToString() const {
  return Net::Rt::Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a);
}

}  // namespace VentorEngine
