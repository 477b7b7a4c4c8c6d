// The member lists through which the shared component-wise algorithms of
// VectorOps.h reach each vector-like value type, in declaration order.
#pragma once

#include <array>

#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/math/internal/VectorOps.h"

namespace Net::detail {

template <>
struct Components<Vector2> {
  static constexpr std::array<float Vector2::*, 2> members{&Vector2::x, &Vector2::y};
};

template <>
struct Components<Vector3> {
  static constexpr std::array<float Vector3::*, 3> members{&Vector3::x, &Vector3::y, &Vector3::z};
};

template <>
struct Components<Vector4> {
  static constexpr std::array<float Vector4::*, 4> members{&Vector4::x, &Vector4::y, &Vector4::z,
                                                           &Vector4::w};
};

template <>
struct Components<Quaternion> {
  static constexpr std::array<float Quaternion::*, 4> members{&Quaternion::x, &Quaternion::y,
                                                              &Quaternion::z, &Quaternion::w};
};

}  // namespace Net::detail
