// The engine's four-component float vector. A plain value; any thread.
#pragma once

#include <string>
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Vector4 zero;
  static const Vector4 one;

  // Throws IndexOutOfRangeException outside 0..3.
  float operator[](int index) const;
  float& operator[](int index);

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const;

  // Equal when the squared distance is below 1e-10.
  friend bool operator==(const Vector4& a, const Vector4& b);

  std::string ToString() const;
};

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) {
  return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
  return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(const Vector4& a, float d) {
  return {a.x / d, a.y / d, a.z / d, a.w / d};
}

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Vector4, "VentorEngine.Vector4") {
  b.Field("x", &VentorEngine::Vector4::x)
      .Field("y", &VentorEngine::Vector4::y)
      .Field("z", &VentorEngine::Vector4::z)
      .Field("w", &VentorEngine::Vector4::w);
}
