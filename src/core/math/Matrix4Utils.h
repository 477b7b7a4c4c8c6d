// Position, rotation and scale read from and written into a Matrix4x4, for
// the engine-side entity transform and the transform synchronisers.
// Stateless; any thread.
#pragma once

#include "core/math/Matrix4x4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace Net::Component {

class Matrix4Utils {
 public:
  // Identity with column 3 = (position, 1).
  static Matrix4x4 GetPosition(const Vector3& position);
  // The same; self is not read.
  static Matrix4x4 GetPosition(const Matrix4x4& self, const Vector3& position);
  // Writes m03, m13, m23; nothing else changes.
  static void SetPosition(Matrix4x4& matrix, const Vector3& position);
  // (m03, m13, m23), a NaN component read as 0.
  static Vector3 GetPosition(const Matrix4x4& matrix);
  // w = sqrt(((m00 + 1) + m11) + m22) / 2 and the differences over 4w; the
  // zero quaternion when any part is NaN. No branch for a negative trace.
  static Quaternion GetRotation(const Matrix4x4& matrix);
  // Lengths of the first three rows of the upper 3x3.
  static Vector3 GetScale(const Matrix4x4& m);
  // Writes the upper 3x3 from q and m33 = 1; the rest keeps its values.
  static void Rotate(Matrix4x4& matrix, const Quaternion& q);
};

}  // namespace Net::Component
