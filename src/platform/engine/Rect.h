// The engine's axis-aligned rectangle (x, y, width, height) in float
// units. A plain value; any thread.
#pragma once

#include <string>

#include "platform/engine/Vector2.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }

  // The point's place inside the rectangle, each axis in [0, 1].
  static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

  friend bool operator==(const Rect& a, const Rect& b) = default;

  std::string ToString() const;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Rect, "VentorEngine.Rect") {
  b.Field("x", &VentorEngine::Rect::x)
      .Field("y", &VentorEngine::Rect::y)
      .Field("width", &VentorEngine::Rect::width)
      .Field("height", &VentorEngine::Rect::height);
}
