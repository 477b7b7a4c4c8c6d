// The engine's three-component integer vector (grid cells, whole-number
// positions). A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Vector3Int {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(std::int32_t x_, std::int32_t y_, std::int32_t z_) : x(x_), y(y_), z(z_) {}

  friend bool operator==(const Vector3Int& a, const Vector3Int& b) = default;

  std::string ToString() const;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Vector3Int, "VentorEngine.Vector3Int") {
  b.Field("x", &VentorEngine::Vector3Int::x)
      .Field("y", &VentorEngine::Vector3Int::y)
      .Field("z", &VentorEngine::Vector3Int::z);
}
