// The framework's four-component float vector (also the columns of
// Matrix4x4), convertible to and from the engine's 4-vector and from the
// framework's 2- and 3-vectors (missing components 0, extra ones dropped).
//
// Two vectors are equal when their squared distance is below 1e-10, also
// against an engine vector. A plain value; any thread.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr Vector4(const VentorEngine::Vector4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
  constexpr operator VentorEngine::Vector4() const { return {x, y, z, w}; }
  constexpr operator Vector2() const { return {x, y}; }
  constexpr operator Vector3() const { return {x, y, z}; }

  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  // Throws IndexOutOfRangeException "Invalid Vector4 index!" outside 0..3.
  float operator[](int index) const;
  float& operator[](int index);

  void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  float magnitude() const;
  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Length() const { return magnitude(); }
  float LengthSquared() const { return sqrMagnitude(); }
  static float SqrMagnitude(const Vector4& a) { return a.sqrMagnitude(); }
  static float Magnitude(const Vector4& a) { return a.magnitude(); }

  // Length above 1e-5: unit length; otherwise (and for NaN) zero.
  Vector4 normalized() const;
  void Normalize() { *this = normalized(); }
  static Vector4 Normalize(const Vector4& value) { return value.normalized(); }
  // Squared length below 1e-5: the value unchanged; otherwise each
  // component times 1 / sqrt(squared length).
  static void Normalize(const Vector4& value, Vector4& result);

  // t clamped to [0, 1].
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  // The by-reference form does not clamp t.
  static void Lerp(const Vector4& a, const Vector4& b, float t, Vector4& result) {
    result = LerpUnclamped(a, b, t);
  }
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  void Scale(const Vector4& scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
    w *= scale.w;
  }
  static float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Vector4 Project(const Vector4& a, const Vector4& b);
  static float Distance(const Vector4& a, const Vector4& b);
  static float DistanceSquared(const Vector4& a, const Vector4& b);
  static Vector4 Min(const Vector4& a, const Vector4& b);
  static Vector4 Max(const Vector4& a, const Vector4& b);
  // Each component first to the maximum, then to the minimum.
  static Vector4 Clamp(const Vector4& value, const Vector4& min, const Vector4& max);
  static Vector4 SmoothStep(const Vector4& from, const Vector4& to, float t);
  static Vector4 Hermite(const Vector4& value1, const Vector4& tangent1, const Vector4& value2,
                         const Vector4& tangent2, float amount);

  static Vector4 Negate(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
  static Vector4 Add(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  static Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  static Vector4 Multiply(const Vector4& a, const Vector4& b) { return Scale(a, b); }
  static Vector4 Multiply(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
  }
  static Vector4 Divide(const Vector4& a, const Vector4& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
  }
  static Vector4 Divide(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }

  // Squared distance below 1e-10.
  friend bool operator==(const Vector4& a, const Vector4& b);
  friend bool operator==(const Vector4& a, const VentorEngine::Vector4& b);
  friend bool operator==(const VentorEngine::Vector4& a, const Vector4& b) { return b == a; }

  // Exact, component by component (NaN equals NaN).
  bool Equals(const Vector4& other) const;
  std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1}, {2:F1}, {3:F1})"
  std::string ToString() const;
  // "({0}, {1}, {2}, {3})" with each component under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;
};

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};
inline constexpr Vector4 Vector4::positiveInfinity{
    std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
inline constexpr Vector4 Vector4::negativeInfinity{
    -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& a, const Vector4& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
constexpr Vector4 operator/(const Vector4& a, const Vector4& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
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

// Mixed with the engine's vector: component by component, the result of
// the left operand's type.
constexpr Vector4 operator+(const Vector4& a, const VentorEngine::Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const VentorEngine::Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& a, const VentorEngine::Vector4& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
constexpr Vector4 operator/(const Vector4& a, const VentorEngine::Vector4& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
constexpr VentorEngine::Vector4 operator+(const VentorEngine::Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr VentorEngine::Vector4 operator-(const VentorEngine::Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr VentorEngine::Vector4 operator*(const VentorEngine::Vector4& a, const Vector4& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
constexpr VentorEngine::Vector4 operator/(const VentorEngine::Vector4& a, const Vector4& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}

}  // namespace Net

NET_TYPE(Net::Vector4, "Net.Vector4") {
  b.Field("x", &Net::Vector4::x)
      .Field("y", &Net::Vector4::y)
      .Field("z", &Net::Vector4::z)
      .Field("w", &Net::Vector4::w);
}
