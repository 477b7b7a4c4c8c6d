#include "core/math/Vector2.h"

#include <cmath>

#include "core/math/Mathf.h"
#include "core/math/Vector3.h"
#include "core/math/internal/MathComponents.h"
#include "platform/runtime/Exceptions.h"

namespace Net {

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
Vector2::operator Vector3() const { return {x, y, 0}; }

float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      throw Rt::IndexOutOfRangeException("Invalid Vector2 index!");
  }
}

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const { return detail::NormalizeByLength(*this); }

Vector2 Vector2::Normalize(const Vector2& value) {
  const float sq = static_cast<float>(static_cast<double>(value.x) * value.x +
                                      static_cast<double>(value.y) * value.y);
  return detail::NormalizeBySquare(value, sq);
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return detail::Lerp(a, b, t); }

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return detail::LerpUnclamped(a, b, t);
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
  const float factor = -2.0f * Dot(inNormal, inDirection);
  return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0;
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(dot) * Mathf::_Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
float Vector2::DistanceSquared(const Vector2& a, const Vector2& b) {
  return (a - b).sqrMagnitude();
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
  return detail::ClampMagnitude(vector, maxLength);
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return detail::Min(a, b); }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return detail::Max(a, b); }

Vector2 Vector2::Clamp(const Vector2& value, const Vector2& min, const Vector2& max) {
  return detail::Clamp(value, min, max);
}

Vector2 Vector2::SmoothStep(const Vector2& from, const Vector2& to, float t) {
  return detail::SmoothStep(from, to, t);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  return detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool operator==(const Vector2& a, const Vector2& b) {
  return detail::SqrDistance(a, b) < Vector2::kEpsilon * Vector2::kEpsilon;
}

bool operator==(const Vector2& a, const VentorEngine::Vector2& b) { return a == Vector2(b); }

bool Vector2::Equals(const Vector2& other) const { return detail::ExactEquals(*this, other); }
std::int32_t Vector2::GetHashCode() const { return detail::Hash(*this); }

std::string Vector2::ToString() const { return Rt::Format("({0:F1}, {1:F1})", x, y); }

std::string Vector2::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return detail::FormatEach("({0}, {1})", *this, format);
}

}  // namespace Net
