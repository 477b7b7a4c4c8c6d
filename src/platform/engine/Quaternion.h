// The engine's rotation quaternion (x, y, z, w) as transforms store it.
// A plain value; any thread.
#pragma once

#include <string>

#include "platform/engine/Vector3.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  // Throws IndexOutOfRangeException outside 0..3.
  float operator[](int index) const;
  float& operator[](int index);

  // Rotation from Euler angles in degrees: z first, then x, then y.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Conjugate over the squared length.
  static Quaternion Inverse(const Quaternion& q);
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Normalised linear blend along the shorter arc, t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  // Unit length; identity when the length is below 1e-5.
  Quaternion normalized() const;

  // Equal when the dot product exceeds 0.999999 (q and -q differ).
  friend bool operator==(const Quaternion& a, const Quaternion& b);

  std::string ToString() const;
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

// Hamilton product: applies rhs first, then lhs.
Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs);
// The point rotated by the quaternion.
Vector3 operator*(const Quaternion& rotation, const Vector3& point);

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Quaternion, "VentorEngine.Quaternion") {
  b.Field("x", &VentorEngine::Quaternion::x)
      .Field("y", &VentorEngine::Quaternion::y)
      .Field("z", &VentorEngine::Quaternion::z)
      .Field("w", &VentorEngine::Quaternion::w);
}
