// The engine's two-component float vector: positions on screen and in UI
// space, rectangle corners and sizes. A plain value; any thread.
#pragma once

#include <string>
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static const Vector2 zero;
  static const Vector2 one;

  // Throws IndexOutOfRangeException outside 0..1.
  float operator[](int index) const;
  float& operator[](int index);

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const;
  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

  // Equal when the squared distance is below 1e-10.
  friend bool operator==(const Vector2& a, const Vector2& b);

  std::string ToString() const;
};

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Vector2, "VentorEngine.Vector2") {
  b.Field("x", &VentorEngine::Vector2::x).Field("y", &VentorEngine::Vector2::y);
}
