#include "platform/engine/Vector4.h"

#include <cmath>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace VentorEngine {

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
      throw Net::Rt::IndexOutOfRangeException("Invalid Vector4 index!");
  }
}

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

bool operator==(const Vector4& a, const Vector4& b) {
  return (a - b).sqrMagnitude() < 9.99999944e-11f;
}

std::string Vector4::ToString() const {
  return Net::Rt::Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})", x, y, z, w);
}

}  // namespace VentorEngine
