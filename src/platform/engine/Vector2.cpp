#include "platform/engine/Vector2.h"

#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace VentorEngine {

float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      throw Net::Rt::IndexOutOfRangeException("Invalid Vector2 index!");
  }
}

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

bool operator==(const Vector2& a, const Vector2& b) {
  return (a - b).sqrMagnitude() < 9.99999944e-11f;
}

std::string Vector2::ToString() const { return Net::Rt::Format("({0:F2}, {1:F2})", x, y); }

}  // namespace VentorEngine
