// The engine's two-component integer vector. A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Vector2Int {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

  friend bool operator==(const Vector2Int& a, const Vector2Int& b) = default;

  std::string ToString() const;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Vector2Int, "VentorEngine.Vector2Int") {
  b.Field("x", &VentorEngine::Vector2Int::x).Field("y", &VentorEngine::Vector2Int::y);
}
