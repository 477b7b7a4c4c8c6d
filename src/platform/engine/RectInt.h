// The engine's integer rectangle (x, y, width, height). A plain value; any
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct RectInt {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  constexpr RectInt() = default;
  constexpr RectInt(std::int32_t x_, std::int32_t y_, std::int32_t width_, std::int32_t height_)
      : x(x_), y(y_), width(width_), height(height_) {}

  friend bool operator==(const RectInt& a, const RectInt& b) = default;

  std::string ToString() const;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::RectInt, "VentorEngine.RectInt") {
  b.Field("x", &VentorEngine::RectInt::x)
      .Field("y", &VentorEngine::RectInt::y)
      .Field("width", &VentorEngine::RectInt::width)
      .Field("height", &VentorEngine::RectInt::height);
}
