#include "components/EntityTransform.h"

#include "core/math/Matrix4Utils.h"

namespace Net::Component {

EntityTransform::EntityTransform() : matrix(Matrix4x4::identity) {}

EntityTransform::EntityTransform(const Vector3& position, const Quaternion& rotation) {
  Matrix4Utils::SetPosition(matrix, position);
  Matrix4Utils::Rotate(matrix, rotation);
}

Vector3 EntityTransform::position() const { return Matrix4Utils::GetPosition(matrix); }

void EntityTransform::position(const Vector3& value) { Matrix4Utils::SetPosition(matrix, value); }

Quaternion EntityTransform::rotation() const { return Matrix4Utils::GetRotation(matrix); }

void EntityTransform::rotation(const Quaternion& value) { Matrix4Utils::Rotate(matrix, value); }

Vector3 EntityTransform::eulerAngles() const { return rotation().eulerAngles(); }

void EntityTransform::eulerAngles(const Vector3& value) { rotation(Quaternion::Euler(value)); }

VentorEngine::Vector3 EntityTransform::localScale() const { return Matrix4Utils::GetScale(matrix); }

void EntityTransform::Translate(const Vector3& translation, VentorEngine::Space relativeTo) {
  if (relativeTo == VentorEngine::Space::World)
    position(position() + translation);
  else
    matrix = matrix * Matrix4x4::Translate(translation);
}

void EntityTransform::Rotate(const Vector3& eulers, VentorEngine::Space relativeTo) {
  const Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == VentorEngine::Space::World) {
    const Quaternion r = rotation();
    rotation(r * (Quaternion::Inverse(r) * q * r));
  } else {
    matrix = matrix * Matrix4x4::Rotate(q);
  }
}

void EntityTransform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  rotation(Quaternion::LookRotation(position(), worldPosition, worldUp));
}

}  // namespace Net::Component
