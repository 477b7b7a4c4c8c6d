// A rectangle operation for UI code. Stateless; any thread.
#pragma once

#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"

namespace Net {

class RectExt {
 public:
  // The point mapped into the rectangle, each axis from -1 to 1.
  static VentorEngine::Vector2 PointToAxis(const VentorEngine::Rect& rect,
                                           const VentorEngine::Vector2& point) {
    const VentorEngine::Vector2 p = VentorEngine::Rect::PointToNormalized(rect, point);
    return {2 * p.x - 1, 2 * p.y - 1};
  }
};

}  // namespace Net
