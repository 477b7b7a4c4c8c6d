#include "core/math/Matrix4Utils.h"

#include <cmath>

namespace Net::Component {
namespace {

float ZeroIfNaN(float v) { return std::isnan(v) ? 0.0f : v; }

}  // namespace

Matrix4x4 Matrix4Utils::GetPosition(const Vector3& position) {
  return Matrix4x4::Translate(position);
}

Matrix4x4 Matrix4Utils::GetPosition(const Matrix4x4&, const Vector3& position) {
  return GetPosition(position);
}

void Matrix4Utils::SetPosition(Matrix4x4& matrix, const Vector3& position) {
  matrix.m03 = position.x;
  matrix.m13 = position.y;
  matrix.m23 = position.z;
}

Vector3 Matrix4Utils::GetPosition(const Matrix4x4& m) {
  return {ZeroIfNaN(m.m03), ZeroIfNaN(m.m13), ZeroIfNaN(m.m23)};
}

Quaternion Matrix4Utils::GetRotation(const Matrix4x4& m) {
  const float w = std::sqrt(((m.m00 + 1.0f) + m.m11) + m.m22) * 0.5f;
  const float d = 4.0f * w;
  const float x = (m.m21 - m.m12) / d;
  const float y = (m.m02 - m.m20) / d;
  const float z = (m.m10 - m.m01) / d;
  if (std::isnan(w) || std::isnan(x) || std::isnan(y) || std::isnan(z)) return Quaternion::zero;
  return {x, y, z, w};
}

Vector3 Matrix4Utils::GetScale(const Matrix4x4& m) {
  return {Vector3(m.m00, m.m01, m.m02).magnitude(), Vector3(m.m10, m.m11, m.m12).magnitude(),
          Vector3(m.m20, m.m21, m.m22).magnitude()};
}

void Matrix4Utils::Rotate(Matrix4x4& matrix, const Quaternion& q) {
  const Matrix4x4 r = Matrix4x4::Rotate(q);
  matrix.m00 = r.m00;
  matrix.m10 = r.m10;
  matrix.m20 = r.m20;
  matrix.m01 = r.m01;
  matrix.m11 = r.m11;
  matrix.m21 = r.m21;
  matrix.m02 = r.m02;
  matrix.m12 = r.m12;
  matrix.m22 = r.m22;
  matrix.m33 = 1.0f;
}

}  // namespace Net::Component
