// The framework's rotation quaternion (x, y, z, w): the rotation of scene
// operations and of the engine-side transform components, usable without
// the engine and convertible to and from the engine's quaternion.
//
// Two framework quaternions are equal only when all four components are;
// against the engine's quaternion the test is a dot product above 0.999999
// (q and -q differ). A default quaternion is (0, 0, 0, 0), not identity.
// A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/math/Vector3.h"
#include "platform/engine/Quaternion.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

struct Matrix4x4;

struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  static constexpr float kEpsilon = 0.000001f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Rotation by angle (radians) about axis: CreateFromAxisAngle.
  Quaternion(float angle, const Vector3& axis);
  // The rotation whose matrix has these columns: CreateFromRotationMatrix.
  Quaternion(const Vector3& xaxis, const Vector3& yaxis, const Vector3& zaxis);
  // CreateFromYawPitchRoll (radians).
  Quaternion(float yaw, float pitch, float roll);
  constexpr Quaternion(const VentorEngine::Quaternion& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
  constexpr operator VentorEngine::Quaternion() const { return {x, y, z, w}; }

  static const Quaternion identity;
  static const Quaternion zero;

  // Throws IndexOutOfRangeException "Invalid Quaternion index!" outside 0..3.
  float operator[](int index) const;
  float& operator[](int index);

  void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  float Length() const;
  float LengthSquared() const { return x * x + y * y + z * z + w * w; }
  // Length below 1e-5: identity; otherwise divided by the length.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
  // Always divides by the length, computed in double precision.
  static void Normalize(const Quaternion& q, Quaternion& result);

  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Degrees between the rotations; 0 when the dot product exceeds 0.999999.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static bool IsEqualUsingDot(float dot) { return dot > 1.0f - kEpsilon; }
  // Angles below -0.005729578 get +360, above 359.99426 get -360.
  static Vector3 Internal_MakePositive(Vector3 euler);

  static Quaternion Conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  void Conjugate() { *this = Conjugate(*this); }
  static Quaternion Negate(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }
  static Quaternion Sub(const Quaternion& a, const Quaternion& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  static Quaternion Multiply(const Quaternion& a, const Quaternion& b);
  static Quaternion Multiply(const Quaternion& q, float scale) {
    return {q.x * scale, q.y * scale, q.z * scale, q.w * scale};
  }
  static Vector3 Rotate(const Quaternion& rotation, const Vector3& point);
  // Conjugate over the squared length (summed in double); a zero
  // quaternion gives infinite or NaN components.
  static Quaternion Inverse(const Quaternion& q);

  // Weights in double precision, the second taking the dot product's sign;
  // the result is not normalised.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear blend along the shorter arc, t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
  static Quaternion CreateFromAxisAngle(const Vector3& axis, float angle);
  static Quaternion CreateFromYawPitchRoll(float yaw, float pitch, float roll);
  // Rotation looking from cameraPosition to cameraTarget, through the
  // look-at matrix and Matrix4Utils::GetRotation.
  static Quaternion CreateLookAt(const Vector3& cameraPosition, const Vector3& cameraTarget,
                                 const Vector3& cameraUpVector);
  static Quaternion LookRotation(const Vector3& cameraPosition, const Vector3& cameraTarget,
                                 const Vector3& cameraUpVector) {
    return CreateLookAt(cameraPosition, cameraTarget, cameraUpVector);
  }
  // From the upper 3x3 of a rotation matrix, whatever its trace.
  static Quaternion CreateFromRotationMatrix(const Matrix4x4& m);
  static Quaternion MatrixToQuaternion(const Matrix4x4& m) { return CreateFromRotationMatrix(m); }
  static Matrix4x4 QuaternionToMatrix(const Quaternion& q);
  // Euler angles in degrees, each in [0, 360], of a rotation matrix.
  static Vector3 MatrixToEuler(const Matrix4x4& m);

  // Rotation from Euler angles in degrees: z first, then x, then y.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Degrees, each in [0, 360].
  Vector3 eulerAngles() const;
  void eulerAngles(const Vector3& value) { *this = Euler(value); }

  // Exact, component by component.
  friend bool operator==(const Quaternion& a, const Quaternion& b) = default;
  // Against the engine's quaternion: dot product above 0.999999.
  friend bool operator==(const Quaternion& a, const VentorEngine::Quaternion& b);
  friend bool operator==(const VentorEngine::Quaternion& a, const Quaternion& b) { return b == a; }

  // Exact, component by component (NaN equals NaN).
  bool Equals(const Quaternion& other) const;
  std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1}, {2:F1}, {3:F1})"
  std::string ToString() const;
  // "({0}, {1}, {2}, {3})" with each component under format;
  // an empty format gives the form above.
  std::string ToString(std::string_view format) const;
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};
inline constexpr Quaternion Quaternion::zero{0, 0, 0, 0};

// Hamilton product: applies rhs first, then lhs.
Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs);
Vector3 operator*(const Quaternion& rotation, const Vector3& point);
constexpr Quaternion operator-(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }
constexpr Quaternion operator-(const Quaternion& a, const Quaternion& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

}  // namespace Net

NET_TYPE(Net::Quaternion, "Net.Quaternion") {
  b.Field("x", &Net::Quaternion::x)
      .Field("y", &Net::Quaternion::y)
      .Field("z", &Net::Quaternion::z)
      .Field("w", &Net::Quaternion::w)
      .Property(
          "eulerAngles", [](const Net::Quaternion& q) { return q.eulerAngles(); },
          [](Net::Quaternion& q, const Net::Vector3& v) { q.eulerAngles(v); });
}
