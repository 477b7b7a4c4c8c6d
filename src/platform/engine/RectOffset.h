// The engine's rectangle offset (left, right, top, bottom), for borders
// and padding. A reference object, held by std::shared_ptr. Main thread
// only, like the UI that uses it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class RectOffset {
 public:
  RectOffset() = default;
  RectOffset(std::int32_t left_, std::int32_t right_, std::int32_t top_, std::int32_t bottom_)
      : left(left_), right(right_), top(top_), bottom(bottom_) {}
  virtual ~RectOffset() = default;

  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;

  std::string ToString() const;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::RectOffset, "VentorEngine.RectOffset") {
  b.Class()
      .Field("left", &VentorEngine::RectOffset::left)
      .Field("right", &VentorEngine::RectOffset::right)
      .Field("top", &VentorEngine::RectOffset::top)
      .Field("bottom", &VentorEngine::RectOffset::bottom);
}
