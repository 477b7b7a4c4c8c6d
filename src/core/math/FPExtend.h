// Fixed-precision rounding for engine-side values: each value becomes
// cut(value * num) / num, where cut truncates toward zero to an int32
// (saturating; NaN gives 0 and +infinity the int32 minimum). Lets peers
// that compute in floats agree on a grid. Main thread only (transforms).
#pragma once

#include <memory>

#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector3Int.h"

namespace Net {

class FPExtend {
 public:
  // cut(value * num) / num: ToFloat(1.239, 100) is 1.23, (-1.239, 100) -1.23.
  static float ToFloat(float value, float num);
  static VentorEngine::Vector3 ToVector3(const VentorEngine::Vector3& value, float num);
  // Each component cut, without scaling.
  static VentorEngine::Vector3Int ToVector3Int(const VentorEngine::Vector3& value);
  // Moves by the direction turned into world space, each component of the
  // step and then of the new position kept to the grid of num.
  static void FPTranslate(const std::shared_ptr<VentorEngine::Transform>& self,
                          const VentorEngine::Vector3& direction, float num);
  static void FPTranslate(const std::shared_ptr<VentorEngine::Transform>& self, float x, float y,
                          float z, float num);
  // Rotates by Euler angles (degrees) in local space, then keeps each of the
  // rotation's four components to the grid; the result is not normalised.
  static void FPRotate(const std::shared_ptr<VentorEngine::Transform>& self, float x, float y,
                       float z, float num);
};

}  // namespace Net
