// The framework's three-component float vector: positions, directions and
// scales held by scene operations, the server and the serialisers, usable
// without the engine and convertible to and from the engine's 3-vector.
//
// Equality is deliberately loose between two framework vectors (squared
// distance below 0.03: the scene-operation binding uses it to decide whether
// a position differs from zero) and tight against an engine vector (below
// 1e-10); both overloads are spelt out so no conversion can swap one rule
// for the other. A plain value; any thread.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/math/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;
  static constexpr float k1OverSqrt2 = 0.70710677f;
  static constexpr float epsilon = 0.00001f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // All three set to value.
  constexpr explicit Vector3(float value) : x(value), y(value), z(value) {}
  // z = 0.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector3(const Vector2& v, float z_) : x(v.x), y(v.y), z(z_) {}
  constexpr Vector3(const VentorEngine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr operator VentorEngine::Vector3() const { return {x, y, z}; }

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 fwd;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  // Throws IndexOutOfRangeException "Invalid Vector3 index!" outside 0..2.
  float operator[](int index) const;
  float& operator[](int index);

  void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  float magnitude() const;
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float Length() const { return magnitude(); }
  float LengthSquared() const { return sqrMagnitude(); }
  static float SqrMagnitude(const Vector3& a) { return a.sqrMagnitude(); }
  static float Magnitude(const Vector3& a) { return a.magnitude(); }
  static float magnitudeStatic(const Vector3& a) { return a.magnitude(); }

  // Length above 1e-5: unit length; otherwise (and for NaN) zero.
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }
  static Vector3 Normalize(const Vector3& value) { return value.normalized(); }
  // Squared length below 1e-5: the value unchanged; otherwise each
  // component times 1 / sqrt(squared length).
  static void Normalize(const Vector3& value, Vector3& result);

  // t clamped to [0, 1].
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  // The by-reference form does not clamp t.
  static void Lerp(const Vector3& a, const Vector3& b, float t, Vector3& result) {
    result = LerpUnclamped(a, b, t);
  }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  static Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  void Scale(const Vector3& scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
  }
  static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Zero when the normal's squared length is below 1e-5.
  static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
  // fromThat without its part along excludeThis.
  static Vector3 Exclude(const Vector3& excludeThis, const Vector3& fromThat);
  // Degrees; 0 when sqrt(|from|^2 |to|^2) is below 1e-15.
  static float Angle(const Vector3& from, const Vector3& to);
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Radians between the two directions.
  static float AngleBetween(const Vector3& from, const Vector3& to);
  static float Distance(const Vector3& a, const Vector3& b);
  static float DistanceSquared(const Vector3& a, const Vector3& b);
  static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
  static Vector3 Min(const Vector3& a, const Vector3& b);
  static Vector3 Max(const Vector3& a, const Vector3& b);
  // Each component first to the maximum, then to the minimum.
  static Vector3 Clamp(const Vector3& value, const Vector3& min, const Vector3& max);
  static Vector3 SmoothStep(const Vector3& from, const Vector3& to, float t);
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  static Vector3 Hermite(const Vector3& value1, const Vector3& tangent1, const Vector3& value2,
                         const Vector3& tangent2, float amount);
  // A unit vector perpendicular to n.
  static Vector3 orthoNormalVectorFast(const Vector3& n);
  // Makes normal unit length and tangent a unit vector perpendicular to it.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  // And binormal a unit vector perpendicular to both.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);

  static Vector3 Negate(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
  static Vector3 Add(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  static Vector3 Sub(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  static Vector3 Multiply(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static Vector3 Multiply(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  static Vector3 Divide(const Vector3& a, const Vector3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
  }
  static Vector3 Divide(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }

  // Two framework vectors: (dx*dx + dy*dy) + dz*dz below 0.03.
  friend bool operator==(const Vector3& a, const Vector3& b);
  // Against the engine's vector: squared distance below 1e-10.
  friend bool operator==(const Vector3& a, const VentorEngine::Vector3& b);
  friend bool operator==(const VentorEngine::Vector3& a, const Vector3& b) { return b == a; }

  // Exact, component by component (NaN equals NaN).
  bool Equals(const Vector3& other) const;
  std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1}, {2:F1})"
  std::string ToString() const;
  // "({0}, {1}, {2})" with each component under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};
inline constexpr Vector3 Vector3::fwd{0, 0, 1};
inline constexpr Vector3 Vector3::positiveInfinity{std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()};
inline constexpr Vector3 Vector3::negativeInfinity{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& a, const Vector3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector3 operator/(const Vector3& a, const Vector3& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z};
}
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }

// Mixed with the engine's vector: component by component, the result of
// the left operand's type.
constexpr Vector3 operator+(const Vector3& a, const VentorEngine::Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const VentorEngine::Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& a, const VentorEngine::Vector3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector3 operator/(const Vector3& a, const VentorEngine::Vector3& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z};
}
constexpr VentorEngine::Vector3 operator+(const VentorEngine::Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr VentorEngine::Vector3 operator-(const VentorEngine::Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr VentorEngine::Vector3 operator*(const VentorEngine::Vector3& a, const Vector3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr VentorEngine::Vector3 operator/(const VentorEngine::Vector3& a, const Vector3& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z};
}

}  // namespace Net

NET_TYPE(Net::Vector3, "Net.Vector3") {
  b.Field("x", &Net::Vector3::x).Field("y", &Net::Vector3::y).Field("z", &Net::Vector3::z);
}
