#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {
namespace {

// A zero scale collapses an axis; reading back through it gives 0, not NaN.
float DivideOrZero(float value, float scale) { return scale == 0 ? 0.0f : value / scale; }

std::shared_ptr<Transform> Shared(Transform* t) {
  return t ? std::static_pointer_cast<Transform>(t->shared_from_this()) : nullptr;
}

bool IsRoot(const std::shared_ptr<GameObject>& o) {
  return o->transform() && o->transform()->parent() == nullptr;
}

}  // namespace

Vector3 Transform::LocalToWorld(const Vector3& point) const {
  const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, point);
  return parent_ ? parent_->LocalToWorld(inParent) : inParent;
}

Vector3 Transform::WorldToLocal(const Vector3& point) const {
  const Vector3 inParent = parent_ ? parent_->WorldToLocal(point) : point;
  const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  return {DivideOrZero(unrotated.x, localScale_.x), DivideOrZero(unrotated.y, localScale_.y),
          DivideOrZero(unrotated.z, localScale_.z)};
}

Vector3 Transform::position() const {
  return parent_ ? parent_->LocalToWorld(localPosition_) : localPosition_;
}

void Transform::position(const Vector3& value) {
  localPosition_ = parent_ ? parent_->WorldToLocal(value) : value;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::rotation(const Quaternion& value) {
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value;
}

std::shared_ptr<Transform> Transform::parent() const { return Shared(parent_); }

bool Transform::IsSelfOrAncestorOf(const Transform* other) const {
  for (const Transform* t = other; t != nullptr; t = t->parent_)
    if (t == this) return true;
  return false;
}

void Transform::Detach() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (IsDestroyed()) throw Net::Rt::ObjectDisposedException(name);
  if (newParent == parent_) return;
  if (newParent != nullptr) {
    if (newParent->IsDestroyed()) throw Net::Rt::ObjectDisposedException(newParent->name);
    if (IsSelfOrAncestorOf(newParent))
      throw Net::Rt::InvalidOperationException(
          "A transform cannot become a child of itself or of its own children.");
  }
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  Detach();
  if (newParent != nullptr) {
    newParent->children_.push_back(this);
    parent_ = newParent;
  }
  if (worldPositionStays) {
    position(worldPosition);
    rotation(worldRotation);
  }
  if (auto owner = gameObject()) owner->RefreshHierarchy();
}

std::shared_ptr<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw Net::Rt::ArgumentOutOfRangeException("index", "Transform child out of bounds");
  return Shared(children_[static_cast<std::size_t>(index)]);
}

int Transform::GetSiblingIndex() const {
  if (parent_ != nullptr) {
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
  }
  auto owner = gameObject();
  World* world = owner ? owner->world() : nullptr;
  if (world == nullptr) return 0;
  int index = 0;
  for (const auto& o : world->objects_) {
    if (o == owner) return index;
    if (IsRoot(o)) ++index;
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ != nullptr) {
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
    return;
  }
  // Roots keep their order in the world's list of objects.
  auto owner = gameObject();
  World* world = owner ? owner->world() : nullptr;
  if (world == nullptr) return;
  auto& objects = world->objects_;
  objects.erase(std::remove(objects.begin(), objects.end(), owner), objects.end());
  auto at = objects.end();
  int roots = 0;
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if (!IsRoot(*it)) continue;
    if (roots == std::max(index, 0)) {
      at = it;
      break;
    }
    ++roots;
  }
  objects.insert(at, owner);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
  return rotation() * direction;
}

void Transform::Rotate(const Vector3& eulers) {
  localRotation_ = localRotation_ * Quaternion::Euler(eulers);
}

}  // namespace VentorEngine
