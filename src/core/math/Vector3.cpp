#include "core/math/Vector3.h"

#include <cmath>

#include "core/math/Mathf.h"
#include "core/math/internal/MathComponents.h"
#include "platform/runtime/Exceptions.h"

namespace Net {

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
      throw Rt::IndexOutOfRangeException("Invalid Vector3 index!");
  }
}

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const { return detail::NormalizeByLength(*this); }

void Vector3::Normalize(const Vector3& value, Vector3& result) {
  result = detail::NormalizeBySquare(value, value.sqrMagnitude());
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return detail::Lerp(a, b, t); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return detail::LerpUnclamped(a, b, t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  const float factor = -2.0f * Dot(inNormal, inDirection);
  return factor * inNormal + inDirection;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  const float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return zero;
  return onNormal * Dot(vector, onNormal) / sqrMag;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Exclude(const Vector3& excludeThis, const Vector3& fromThat) {
  return ProjectOnPlane(fromThat, excludeThis);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0;
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(dot) * Mathf::_Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

float Vector3::AngleBetween(const Vector3& from, const Vector3& to) {
  return Mathf::Acos(Mathf::Clamp(Dot(from.normalized(), to.normalized()), -1.0f, 1.0f));
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
float Vector3::DistanceSquared(const Vector3& a, const Vector3& b) {
  return (a - b).sqrMagnitude();
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
  return detail::ClampMagnitude(vector, maxLength);
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) { return detail::Min(a, b); }
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) { return detail::Max(a, b); }

Vector3 Vector3::Clamp(const Vector3& value, const Vector3& min, const Vector3& max) {
  return detail::Clamp(value, min, max);
}

Vector3 Vector3::SmoothStep(const Vector3& from, const Vector3& to, float t) {
  return detail::SmoothStep(from, to, t);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  return detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::Hermite(const Vector3& value1, const Vector3& tangent1, const Vector3& value2,
                         const Vector3& tangent2, float amount) {
  return detail::Hermite(value1, tangent1, value2, tangent2, amount);
}

Vector3 Vector3::orthoNormalVectorFast(const Vector3& n) {
  if (std::fabs(n.z) > k1OverSqrt2) {
    // n lies near the z axis: pick the perpendicular in the y-z plane.
    const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0, -n.z * k, n.y * k};
  }
  const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0};
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = normal.normalized();
  tangent = tangent - Dot(normal, tangent) * normal;
  const float mag = tangent.magnitude();
  tangent = mag < epsilon ? orthoNormalVectorFast(normal) : tangent / mag;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
  OrthoNormalize(normal, tangent);
  const float dot0 = Dot(normal, binormal);
  const float dot1 = Dot(tangent, binormal);
  binormal = binormal - (dot0 * normal + dot1 * tangent);
  const float mag = binormal.magnitude();
  binormal = mag > epsilon ? binormal / mag : Cross(normal, tangent);
}

bool operator==(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return (dx * dx + dy * dy) + dz * dz < 0.03f;
}

bool operator==(const Vector3& a, const VentorEngine::Vector3& b) {
  return detail::SqrDistance(a, Vector3(b)) < Vector3::kEpsilon * Vector3::kEpsilon;
}

bool Vector3::Equals(const Vector3& other) const { return detail::ExactEquals(*this, other); }
std::int32_t Vector3::GetHashCode() const { return detail::Hash(*this); }

std::string Vector3::ToString() const { return Rt::Format("({0:F1}, {1:F1}, {2:F1})", x, y, z); }

std::string Vector3::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return detail::FormatEach("({0}, {1}, {2})", *this, format);
}

}  // namespace Net
