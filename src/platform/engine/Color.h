// The engine's float colour (r, g, b, a), components nominally in [0, 1].
// A plain value; any thread.
#pragma once

#include <string>
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color clear;
  static const Color black;
  static const Color white;

  friend bool operator==(const Color& x, const Color& y) = default;

  std::string ToString() const;
};

inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::white{1, 1, 1, 1};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Color, "VentorEngine.Color") {
  b.Field("r", &VentorEngine::Color::r)
      .Field("g", &VentorEngine::Color::g)
      .Field("b", &VentorEngine::Color::b)
      .Field("a", &VentorEngine::Color::a);
}
