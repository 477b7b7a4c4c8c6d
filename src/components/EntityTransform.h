// A transform without the engine, for objects simulated outside the
// engine's scene (a server's or a test's entities): position, rotation
// and scale held in one 4x4 matrix, rotation in the upper 3x3 and the
// translation in m03, m13, m23. Writing a rotation replaces the upper 3x3,
// scale included. A plain value; one owner at a time.
#pragma once

#include "core/math/Matrix4x4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Space.h"
#include "platform/engine/Vector3.h"

namespace Net::Component {

class EntityTransform {
 public:
  Matrix4x4 matrix;

  // The identity.
  EntityTransform();
  // The translation, then the rotation, written into an all-zero matrix.
  EntityTransform(const Vector3& position, const Quaternion& rotation);

  Vector3 position() const;
  void position(const Vector3& value);
  Quaternion rotation() const;
  void rotation(const Quaternion& value);
  // Degrees, through the framework quaternion.
  Vector3 eulerAngles() const;
  void eulerAngles(const Vector3& value);
  VentorEngine::Quaternion localRotation() const { return rotation(); }
  void localRotation(const VentorEngine::Quaternion& value) { rotation(value); }
  // The length of each row of the upper 3x3.
  VentorEngine::Vector3 localScale() const;

  // The matrix' columns (left, down and back negated).
  Vector3 right() const { return matrix.right(); }
  void right(const Vector3& value) { matrix.right(value); }
  Vector3 left() const { return matrix.left(); }
  void left(const Vector3& value) { matrix.left(value); }
  Vector3 up() const { return matrix.up(); }
  void up(const Vector3& value) { matrix.up(value); }
  Vector3 down() const { return matrix.down(); }
  void down(const Vector3& value) { matrix.down(value); }
  Vector3 forward() const { return matrix.forward(); }
  void forward(const Vector3& value) { matrix.forward(value); }
  Vector3 back() const { return matrix.back(); }
  void back(const Vector3& value) { matrix.back(value); }

  // In Self space along the object's own axes; in World space along the
  // world's.
  void Translate(float x, float y, float z) { Translate(Vector3(x, y, z)); }
  void Translate(const Vector3& direction) { Translate(direction, VentorEngine::Space::Self); }
  void Translate(const Vector3& translation, VentorEngine::Space relativeTo);

  // Euler angles in degrees, about the object's own axes (Self) or the
  // world's.
  void Rotate(const Vector3& eulers, VentorEngine::Space relativeTo);
  void Rotate(const Vector3& eulers) { Rotate(eulers, VentorEngine::Space::Self); }
  void Rotate(float xAngle, float yAngle, float zAngle, VentorEngine::Space relativeTo) {
    Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
  }
  void Rotate(float xAngle, float yAngle, float zAngle) { Rotate(Vector3(xAngle, yAngle, zAngle)); }

  // The rotation Quaternion::LookRotation gives from the position to
  // worldPosition with that up vector.
  void LookAt(const Vector3& worldPosition) { LookAt(worldPosition, Vector3::up); }
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp);
};

}  // namespace Net::Component
