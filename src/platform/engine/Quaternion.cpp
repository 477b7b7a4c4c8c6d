/*
 * Builds, combines and applies rotations held as four floats. Euler composes three single-axis
 * rotations through the product operator, and Lerp relies on normalized to bring its blend back to
 * unit length. Rotating a point and comparing two rotations both expect unit quaternions.
 */
#include "platform/engine/Quaternion.h"

#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace VentorEngine {

// Shares the index switch of the other overload; the value is returned by copy, so nothing is
// written through the cast.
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
      throw Net::Rt::IndexOutOfRangeException("Invalid Quaternion index!");
  }
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  auto axis = [](float degrees, float& s, float& c) {
    // A quaternion stores the sine and cosine of half the angle: Euler(0, 90, 0) uses 45 degrees
    // and gives about (0, 0.7071, 0, 0.7071).
    const double half = degrees * 3.141592653589793 / 180.0 * 0.5;
    s = static_cast<float>(std::sin(half));
    c = static_cast<float>(std::cos(half));
  };
  float sx, cx, sy, cy, sz, cz;
  axis(ex, sx, cx);
  axis(ey, sy, cy);
  axis(ez, sz, cz);
  return (Quaternion(0, sy, 0, cy) * Quaternion(sx, 0, 0, cx)) * Quaternion(0, 0, sz, cz);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // A unit q has n = 1 and yields its conjugate; (0, 0, 0, 2) has n = 4 and yields (0, 0, 0, 0.5).
  // The length must not be zero.
  const float k = 1.0f / n;
  return {-q.x * k, -q.y * k, -q.z * k, q.w * k};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  // q and -q are the same rotation, so b is flipped when it lies on the far side. Halfway from (0,
  // 0, 0, 1) to (0, 0, 0, -1) the blend is then w = 1, where unflipped terms would cancel to zero.
  const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  const float u = 1 - t;
  return Quaternion(u * a.x + sign * t * b.x, u * a.y + sign * t * b.y, u * a.z + sign * t * b.z,
                    u * a.w + sign * t * b.w)
      .normalized();
}

Quaternion Quaternion::normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (length < 1e-5f) return identity;
  return {x / length, y / length, z / length, w / length};
}

bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 0.999999f;
}

Quaternion operator*(const Quaternion& l, const Quaternion& r) {
  return {
      l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
      l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

// Expands the quaternion into the rows of a rotation matrix. A quarter turn about z, (0, 0,
// 0.7071, 0.7071), has zz and wz near 1 and takes (1, 0, 0) to about (0, 1, 0).
Vector3 operator*(const Quaternion& q, const Vector3& p) {
  const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1 - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
          (xy + wz) * p.x + (1 - (xx + zz)) * p.y + (yz - wx) * p.z,
          (xz - wy) * p.x + (yz + wx) * p.y + (1 - (xx + yy)) * p.z};
}

std::string Quaternion::ToString() const {
  return Net::Rt::Format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", x, y, z, w);
}

}  // namespace VentorEngine
