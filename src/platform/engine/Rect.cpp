/*
 * Maps points to their relative place in a rectangle and formats rectangles as text.
 */
#include "platform/engine/Rect.h"

#include "platform/runtime/Format.h"

namespace VentorEngine {
namespace {

float InverseLerp(float a, float b, float value) {
  // A zero-sized axis gives 0 instead of dividing by zero. From 10 to 30, 15 gives 0.25.
  if (a == b) return 0;
  const float t = (value - a) / (b - a);
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}

}  // namespace

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& point) {
  return {InverseLerp(rect.x, rect.xMax(), point.x), InverseLerp(rect.y, rect.yMax(), point.y)};
}

std::string Rect::ToString() const {
  return Net::Rt::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
}

}  // namespace VentorEngine
