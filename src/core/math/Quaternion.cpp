/*
 * Builds rotations from axes, angles, directions and matrices, blends and inverts them, and reads
 * them back as Euler angles. The constructors forward to the static Create functions. Reading
 * angles goes through a matrix, and MatrixToEuler assumes the same turn order that Euler
 * multiplies in, so the two must change together. Products, point rotation and Lerp are handed to
 * the engine's quaternion through the implicit conversions.
 */
#include "core/math/Quaternion.h"

#include <cmath>

#include "core/math/Mathf.h"
#include "core/math/Matrix4Utils.h"
#include "core/math/Matrix4x4.h"
#include "core/math/internal/MathComponents.h"
#include "platform/runtime/Exceptions.h"

namespace Net {

Quaternion::Quaternion(float angle, const Vector3& axis)
    : Quaternion(CreateFromAxisAngle(axis, angle)) {}

// The axes should be unit length, mutually perpendicular and right-handed. They are not checked,
// and the matrix conversion assumes a pure rotation.
Quaternion::Quaternion(const Vector3& xaxis, const Vector3& yaxis, const Vector3& zaxis) {
  Matrix4x4 m = Matrix4x4::identity;
  m.right(xaxis);
  m.up(yaxis);
  m.forward(zaxis);
  *this = CreateFromRotationMatrix(m);
}

Quaternion::Quaternion(float yaw, float pitch, float roll)
    : Quaternion(CreateFromYawPitchRoll(yaw, pitch, roll)) {}

// Shares the switch of the mutable overload. The cast is harmless because the reference is only
// read, and a copy is returned.
float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      throw Rt::IndexOutOfRangeException("Invalid Quaternion index!");
  }
}

float Quaternion::Length() const { return std::sqrt(LengthSquared()); }

Quaternion Quaternion::normalized() const {
  const float length = Length();
  // Keeps a default (0, 0, 0, 0) quaternion from being divided by zero.
  if (length < Mathf::Epsilon) return identity;
  return {x / length, y / length, z / length, w / length};
}

// Has no small-length guard, so a zero quaternion gives NaN components. The length is taken before
// result is written, so q and result may be the same object.
void Quaternion::Normalize(const Quaternion& q, Quaternion& result) {
  const double length = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                                  static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
  result = {static_cast<float>(q.x / length), static_cast<float>(q.y / length),
            static_cast<float>(q.z / length), static_cast<float>(q.w / length)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float dot = Dot(a, b);
  if (IsEqualUsingDot(dot)) return 0;
  // The absolute value makes q and -q count as the same rotation, and Min keeps rounding from
  // pushing Acos out of its domain. Example: identity against (0, 0.7071, 0, 0.7071) has dot
  // 0.7071, so Acos gives 45 degrees and doubling gives 90.
  return Mathf::Acos(Mathf::Min(Mathf::Abs(dot), 1.0f)) * 2.0f * Mathf::_Rad2Deg;
}

// Shifts each angle by one turn at most: -90 becomes 270, but -450 only becomes -90. The small
// margin leaves values such as -0.001 alone, so noise around zero does not jump to nearly 360.
Vector3 Quaternion::Internal_MakePositive(Vector3 euler) {
  constexpr float negativeFlip = -0.005729578f;
  constexpr float positiveFlip = 360.0f + negativeFlip;
  for (int i = 0; i < 3; ++i) {
    if (euler[i] < negativeFlip)
      euler[i] += 360.0f;
    else if (euler[i] > positiveFlip)
      euler[i] -= 360.0f;
  }
  return euler;
}

Quaternion Quaternion::Multiply(const Quaternion& a, const Quaternion& b) { return a * b; }

Vector3 Quaternion::Rotate(const Quaternion& rotation, const Vector3& point) {
  return rotation * point;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float n =
      static_cast<float>(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                         static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
  // Dividing by the squared length makes this a true inverse for non-unit input too: (0, 0, 0, 2)
  // has n = 4 and gives w = 0.5.
  const float k = 1.0f / n;
  return {-q.x * k, -q.y * k, -q.z * k, q.w * k};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  const double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                     static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
  const double absDot = std::fabs(dot);
  double w1, w2;
  // Nearly parallel inputs make sinTheta almost 0, so plain linear weights replace the division.
  // This also keeps a dot product rounded above 1 away from acos.
  if (absDot > 0.999999) {
    w1 = 1.0 - t;
    w2 = t;
  } else {
    const double theta = std::acos(absDot);
    const double sinTheta = std::sin(theta);
    // With a dot product of 0 and t = 0.5, theta is a quarter turn and both weights are about
    // 0.7071. t is not clamped.
    w1 = std::sin((1.0 - t) * theta) / sinTheta;
    w2 = std::sin(t * theta) / sinTheta;
  }
  // q and -q are the same rotation, so flipping the second weight blends along the shorter arc.
  if (dot < 0) w2 = -w2;
  return {static_cast<float>(w1 * a.x + w2 * b.x), static_cast<float>(w1 * a.y + w2 * b.y),
          static_cast<float>(w1 * a.z + w2 * b.z), static_cast<float>(w1 * a.w + w2 * b.w)};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return VentorEngine::Quaternion::Lerp(a, b, t);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
  const Vector3 from = fromDirection.normalized();
  const Vector3 to = toDirection.normalized();
  if (from.sqrMagnitude() == 0 || to.sqrMagnitude() == 0) return identity;
  const float dot = Vector3::Dot(from, to);
  if (dot >= 1.0f - kEpsilon) return identity;
  // Opposite directions need their own case: the cross product vanishes and gives no axis, and s
  // below would be close to 0.
  if (dot <= -1.0f + kEpsilon)  // opposite: half a turn about any perpendicular
    return CreateFromAxisAngle(Vector3::orthoNormalVectorFast(from), Mathf::PI);
  const Vector3 c = Vector3::Cross(from, to);
  // For unit vectors s is twice the cosine of half the angle, so c / s has the length of that half
  // angle's sine. At 90 degrees the dot is 0, s is 1.4142, and both w and the vector part's length
  // are 0.7071.
  const float s = std::sqrt((1.0f + dot) * 2.0f);
  const float inv = 1.0f / s;
  return {c.x * inv, c.y * inv, c.z * inv, s * 0.5f};
}

// The axis is used as given, so it must be unit length for the result to be a unit quaternion.
Quaternion Quaternion::CreateFromAxisAngle(const Vector3& axis, float angle) {
  const float half = angle * 0.5f;
  const float s = Mathf::Sin(half), c = Mathf::Cos(half);
  return {axis.x * s, axis.y * s, axis.z * s, c};
}

// This is the product yaw about y, times pitch about x, times roll about z, written out. Roll
// therefore applies first, the same order as Euler, but the angles here are radians.
Quaternion Quaternion::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
  const float sr = Mathf::Sin(roll * 0.5f), cr = Mathf::Cos(roll * 0.5f);
  const float sp = Mathf::Sin(pitch * 0.5f), cp = Mathf::Cos(pitch * 0.5f);
  const float sy = Mathf::Sin(yaw * 0.5f), cy = Mathf::Cos(yaw * 0.5f);
  return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
          cy * cp * cr + sy * sp * sr};
}

Quaternion Quaternion::CreateLookAt(const Vector3& cameraPosition, const Vector3& cameraTarget,
                                    const Vector3& cameraUpVector) {
  return Component::Matrix4Utils::GetRotation(
      Matrix4x4::CreateLookAt(cameraPosition, cameraTarget, cameraUpVector));
}

// Each branch computes one component from the diagonal and divides by s, which is four times that
// component. Choosing by the trace, then by the largest diagonal entry, keeps s well away from 0
// for a rotation matrix. Example: half a turn about y has diagonal -1, 1, -1, so the m11 branch
// gets s = 4 and y = 1.
Quaternion Quaternion::CreateFromRotationMatrix(const Matrix4x4& m) {
  const float trace = m.m00 + m.m11 + m.m22;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    return {(m.m21 - m.m12) / s, (m.m02 - m.m20) / s, (m.m10 - m.m01) / s, 0.25f * s};
  }
  if (m.m00 > m.m11 && m.m00 > m.m22) {
    const float s = std::sqrt(1.0f + m.m00 - m.m11 - m.m22) * 2.0f;
    return {0.25f * s, (m.m01 + m.m10) / s, (m.m02 + m.m20) / s, (m.m21 - m.m12) / s};
  }
  if (m.m11 > m.m22) {
    const float s = std::sqrt(1.0f + m.m11 - m.m00 - m.m22) * 2.0f;
    return {(m.m01 + m.m10) / s, 0.25f * s, (m.m12 + m.m21) / s, (m.m02 - m.m20) / s};
  }
  const float s = std::sqrt(1.0f + m.m22 - m.m00 - m.m11) * 2.0f;
  return {(m.m02 + m.m20) / s, (m.m12 + m.m21) / s, 0.25f * s, (m.m10 - m.m01) / s};
}

Matrix4x4 Quaternion::QuaternionToMatrix(const Quaternion& q) { return Matrix4x4::Rotate(q); }

Vector3 Quaternion::MatrixToEuler(const Matrix4x4& m) {
  constexpr float kHalfPi = 1.5707964f;
  constexpr float kTwoPi = 6.2831855f;
  float v[3];
  // In the y-x-z order used by Euler, m12 is minus the sine of the x angle.
  const float s = m.m12;
  // With x at a quarter turn, y and z turn about the same axis and cannot be told apart, so y
  // takes the whole turn and z is set to 0. NaN also lands here.
  if (s >= 1.0f || std::isnan(s)) {
    v[0] = -kHalfPi;
    v[1] = Mathf::Atan2(-m.m01, m.m00);
    v[2] = 0;
  } else if (s <= -1.0f) {
    v[0] = kHalfPi;
    v[1] = Mathf::Atan2(m.m01, m.m00);
    v[2] = 0;
  } else {
    v[0] = Mathf::Asin(-m.m12);
    v[1] = Mathf::Atan2(m.m02, m.m22);
    v[2] = Mathf::Atan2(m.m10, m.m11);
  }
  for (float& a : v) {
    // Atan2 and Asin can return negative angles; one added turn makes -90 degrees read as 270.
    if (a < 0)
      a += kTwoPi;
    else if (a > kTwoPi)
      a -= kTwoPi;
    a = a * 180.0f / Mathf::PI;
  }
  return {v[0], v[1], v[2]};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  auto axis = [](float degrees, float& s, float& c) {
    const float radians = static_cast<float>(degrees * 3.141592653589793 / 180.0);
    const float half = radians * 0.5f;
    s = static_cast<float>(std::sin(static_cast<double>(half)));
    c = static_cast<float>(std::cos(static_cast<double>(half)));
  };
  float sx, cx, sy, cy, sz, cz;
  axis(ex, sx, cx);
  axis(ey, sy, cy);
  axis(ez, sz, cz);
  // The rightmost factor acts first, so reordering these products would break the match with
  // MatrixToEuler.
  return (Quaternion(0, sy, 0, cy) * Quaternion(sx, 0, 0, cx)) * Quaternion(0, 0, sz, cz);
}

// The angles describe the same rotation but need not be those given to Euler: (100, 0, 0) reads
// back as about (80, 180, 180), because x comes from Asin.
Vector3 Quaternion::eulerAngles() const { return MatrixToEuler(QuaternionToMatrix(*this)); }

bool operator==(const Quaternion& a, const VentorEngine::Quaternion& b) {
  return Quaternion::IsEqualUsingDot(Quaternion::Dot(a, Quaternion(b)));
}

bool Quaternion::Equals(const Quaternion& other) const { return detail::ExactEquals(*this, other); }
std::int32_t Quaternion::GetHashCode() const { return detail::Hash(*this); }

std::string Quaternion::ToString() const {
  return Rt::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

std::string Quaternion::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return detail::FormatEach("({0}, {1}, {2}, {3})", *this, format);
}

// The engine's product and rotation use the very formulas the framework
// specifies, so the framework delegates instead of keeping a second copy.
Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
  return VentorEngine::Quaternion(lhs) * VentorEngine::Quaternion(rhs);
}

Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  return VentorEngine::Quaternion(rotation) * VentorEngine::Vector3(point);
}

}  // namespace Net
