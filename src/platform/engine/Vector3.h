// The engine's three-component float vector: positions, directions, Euler
// angles and scales of transforms. A plain value; any thread.
#pragma once

#include <string>
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;

  // Throws IndexOutOfRangeException outside 0..2.
  float operator[](int index) const;
  float& operator[](int index);

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const;
  // Zero when the length is not above 1e-5.
  Vector3 normalized() const;

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b);
  static Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static float Distance(const Vector3& a, const Vector3& b);
  // t clamped to [0, 1].
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);

  // Equal when the squared distance is below 1e-10.
  friend bool operator==(const Vector3& a, const Vector3& b);

  std::string ToString() const;
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Vector3, "VentorEngine.Vector3") {
  b.Field("x", &VentorEngine::Vector3::x)
      .Field("y", &VentorEngine::Vector3::y)
      .Field("z", &VentorEngine::Vector3::z);
}
