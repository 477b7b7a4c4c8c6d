#include "platform/engine/Vector3.h"

#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace VentorEngine {

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

float& Vector3::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    default:
      throw Net::Rt::IndexOutOfRangeException("Invalid Vector3 index!");
  }
}

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  return length > 1e-5f ? *this / length : zero;
}

Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).sqrMagnitude() < 9.99999944e-11f;
}

std::string Vector3::ToString() const {
  return Net::Rt::Format("({0:F2}, {1:F2}, {2:F2})", x, y, z);
}

}  // namespace VentorEngine
