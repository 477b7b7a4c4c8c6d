// Position, rotation and scale of a game object, local to its parent
// transform, and its place among its parent's children. World values are
// derived through the parents on every read; setting one stores the local
// value that produces it. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void localPosition(const Vector3& value) { localPosition_ = value; }
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& value) { localRotation_ = value; }
  Vector3 localScale() const { return localScale_; }
  void localScale(const Vector3& value) { localScale_ = value; }

  Vector3 position() const;
  void position(const Vector3& value);
  Quaternion rotation() const;
  void rotation(const Quaternion& value);

  // Null at the root.
  std::shared_ptr<Transform> parent() const;
  void parent(Transform* value) { SetParent(value, true); }
  // Moves this transform under parent (null: to the root), as its last
  // child. With worldPositionStays the world position and rotation are
  // kept; otherwise the local values are. Throws InvalidOperationException
  // when parent is this transform or one of its children.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  int childCount() const { return static_cast<int>(children_.size()); }
  // Throws ArgumentOutOfRangeException outside 0 .. childCount() - 1.
  std::shared_ptr<Transform> GetChild(int index) const;
  int GetSiblingIndex() const;
  // Moves this transform to index among its siblings (clamped to the range).
  void SetSiblingIndex(int index);

  // The direction rotated from local into world space (scale ignored).
  Vector3 TransformDirection(const Vector3& direction) const;
  Vector3 TransformDirection(float x, float y, float z) const {
    return TransformDirection({x, y, z});
  }
  // Rotates by Euler angles in degrees, in the transform's local space.
  void Rotate(const Vector3& eulers);
  void Rotate(float xAngle, float yAngle, float zAngle) { Rotate({xAngle, yAngle, zAngle}); }

  Transform() = default;

 private:
  friend class GameObject;
  friend class World;
  Vector3 LocalToWorld(const Vector3& point) const;
  Vector3 WorldToLocal(const Vector3& point) const;
  bool IsSelfOrAncestorOf(const Transform* other) const;
  void Detach();

  Vector3 localPosition_;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  // Non-owning: each game object is owned by its world; a transform leaves
  // its parent's list before its game object is released.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Transform, "VentorEngine.Transform") {
  b.Class().Base<VentorEngine::Component>().NoFactory();
}
