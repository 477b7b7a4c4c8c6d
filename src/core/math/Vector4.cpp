#include "core/math/Vector4.h"

#include <cmath>

#include "core/math/internal/MathComponents.h"
#include "platform/runtime/Exceptions.h"

namespace Net {

float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

float& Vector4::operator[](int index) {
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
      throw Rt::IndexOutOfRangeException("Invalid Vector4 index!");
  }
}

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const { return detail::NormalizeByLength(*this); }

void Vector4::Normalize(const Vector4& value, Vector4& result) {
  result = detail::NormalizeBySquare(value, value.sqrMagnitude());
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return detail::Lerp(a, b, t); }

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return detail::LerpUnclamped(a, b, t);
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target,
                             float maxDistanceDelta) {
  return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) { return b * (Dot(a, b) / Dot(b, b)); }

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
float Vector4::DistanceSquared(const Vector4& a, const Vector4& b) {
  return (a - b).sqrMagnitude();
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) { return detail::Min(a, b); }
Vector4 Vector4::Max(const Vector4& a, const Vector4& b) { return detail::Max(a, b); }

Vector4 Vector4::Clamp(const Vector4& value, const Vector4& min, const Vector4& max) {
  return detail::Clamp(value, min, max);
}

Vector4 Vector4::SmoothStep(const Vector4& from, const Vector4& to, float t) {
  return detail::SmoothStep(from, to, t);
}

Vector4 Vector4::Hermite(const Vector4& value1, const Vector4& tangent1, const Vector4& value2,
                         const Vector4& tangent2, float amount) {
  return detail::Hermite(value1, tangent1, value2, tangent2, amount);
}

bool operator==(const Vector4& a, const Vector4& b) {
  return detail::SqrDistance(a, b) < Vector4::kEpsilon * Vector4::kEpsilon;
}

bool operator==(const Vector4& a, const VentorEngine::Vector4& b) { return a == Vector4(b); }

bool Vector4::Equals(const Vector4& other) const { return detail::ExactEquals(*this, other); }
std::int32_t Vector4::GetHashCode() const { return detail::Hash(*this); }

std::string Vector4::ToString() const {
  return Rt::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

std::string Vector4::ToString(std::string_view format) const {
  if (format.empty()) return ToString();
  return detail::FormatEach("({0}, {1}, {2}, {3})", *this, format);
}

}  // namespace Net
