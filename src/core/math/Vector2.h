// The framework's two-component float vector, usable without the engine
// and convertible to and from the engine's 2-vector.
//
// Two vectors are equal when their squared distance is below 1e-10, also
// against an engine vector. A plain value; any thread.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/engine/Vector2.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

struct Vector3;

struct Vector2 {
  float x = 0;
  float y = 0;

  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z.
  Vector2(const Vector3& v);
  constexpr Vector2(const VentorEngine::Vector2& v) : x(v.x), y(v.y) {}
  constexpr operator VentorEngine::Vector2() const { return {x, y}; }
  // z = 0.
  operator Vector3() const;

  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;
  static const Vector2 positiveInfinity;
  static const Vector2 negativeInfinity;

  // Throws IndexOutOfRangeException "Invalid Vector2 index!" outside 0..1.
  float operator[](int index) const;
  float& operator[](int index);

  void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }

  float magnitude() const;
  float sqrMagnitude() const { return x * x + y * y; }
  float Length() const { return magnitude(); }
  float LengthSquared() const { return sqrMagnitude(); }
  static float SqrMagnitude(const Vector2& a) { return a.sqrMagnitude(); }

  // Length above 1e-5: unit length; otherwise (and for NaN) zero.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }
  // Squared length (summed in double) below 1e-5: the value unchanged;
  // otherwise each component times 1 / sqrt(squared length).
  static Vector2 Normalize(const Vector2& value);
  static void Normalize(const Vector2& value, Vector2& result) { result = Normalize(value); }

  // t clamped to [0, 1].
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  // The by-reference form does not clamp t.
  static void Lerp(const Vector2& a, const Vector2& b, float t, Vector2& result) {
    result = LerpUnclamped(a, b, t);
  }
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  void Scale(const Vector2& scale) {
    x *= scale.x;
    y *= scale.y;
  }
  static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
  static Vector2 Perpendicular(const Vector2& inDirection) {
    return {-inDirection.y, inDirection.x};
  }
  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  // Degrees; 0 when sqrt(|from|^2 |to|^2) is below 1e-15.
  static float Angle(const Vector2& from, const Vector2& to);
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static float Distance(const Vector2& a, const Vector2& b);
  static float DistanceSquared(const Vector2& a, const Vector2& b);
  static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
  static Vector2 Min(const Vector2& a, const Vector2& b);
  static Vector2 Max(const Vector2& a, const Vector2& b);
  // Each component first to the maximum, then to the minimum.
  static Vector2 Clamp(const Vector2& value, const Vector2& min, const Vector2& max);
  static Vector2 SmoothStep(const Vector2& from, const Vector2& to, float t);
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  static Vector2 Negate(const Vector2& v) { return {-v.x, -v.y}; }
  static Vector2 Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
  static Vector2 Sub(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
  static Vector2 Multiply(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Multiply(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
  static Vector2 Divide(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
  static Vector2 Divide(const Vector2& a, float d) { return {a.x / d, a.y / d}; }

  // Squared distance below 1e-10.
  friend bool operator==(const Vector2& a, const Vector2& b);
  friend bool operator==(const Vector2& a, const VentorEngine::Vector2& b);
  friend bool operator==(const VentorEngine::Vector2& a, const Vector2& b) { return b == a; }

  // Exact, component by component (NaN equals NaN).
  bool Equals(const Vector2& other) const;
  std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1})"
  std::string ToString() const;
  // "({0}, {1})" with each component under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;
};

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};
inline constexpr Vector2 Vector2::positiveInfinity{std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()};
inline constexpr Vector2 Vector2::negativeInfinity{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }

// Mixed with the engine's vector: component by component, the result of
// the left operand's type.
constexpr Vector2 operator+(const Vector2& a, const VentorEngine::Vector2& b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const VentorEngine::Vector2& b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(const Vector2& a, const VentorEngine::Vector2& b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const VentorEngine::Vector2& b) {
  return {a.x / b.x, a.y / b.y};
}
constexpr VentorEngine::Vector2 operator+(const VentorEngine::Vector2& a, const Vector2& b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr VentorEngine::Vector2 operator-(const VentorEngine::Vector2& a, const Vector2& b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr VentorEngine::Vector2 operator*(const VentorEngine::Vector2& a, const Vector2& b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr VentorEngine::Vector2 operator/(const VentorEngine::Vector2& a, const Vector2& b) {
  return {a.x / b.x, a.y / b.y};
}

}  // namespace Net

NET_TYPE(Net::Vector2, "Net.Vector2") {
  b.Field("x", &Net::Vector2::x).Field("y", &Net::Vector2::y);
}
