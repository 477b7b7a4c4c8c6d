/*
 * Builds game objects and carries changes of their active state down the transform tree. Create
 * ties object and transform together before the world receives them. Attach and SetActive both end
 * in World::Refresh, for one script or for a whole subtree.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/ScriptComponent.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {

GameObject::GameObject(Key, std::string objectName) { name = std::move(objectName); }

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
  World* world = World::Current();
  if (world == nullptr)
    throw Net::Rt::InvalidOperationException("No world is running on this thread.");
  auto gameObject = std::make_shared<GameObject>(Key{}, std::move(name));
  auto transform = std::make_shared<Transform>();
  transform->name = gameObject->name;
  transform->gameObject_ = gameObject;
  gameObject->transform_ = transform;
  gameObject->components_.push_back(transform);
  world->Add(gameObject);
  return gameObject;
}

bool GameObject::activeInHierarchy() const {
  if (!activeSelf_) return false;
  // Starts at the parent, as this object's own flag is already tested. With an inactive root, an
  // active grandchild yields false once the walk reaches the root; a parent transform without a
  // game object also yields false.
  for (const Transform* t = transform_ ? transform_->parent_ : nullptr; t != nullptr;
       t = t->parent_) {
    auto owner = t->gameObject();
    if (!owner || !owner->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (!IsDestroyed()) RefreshHierarchy();
}

void GameObject::Attach(const std::shared_ptr<Component>& component) {
  if (IsDestroyed())
    throw Net::Rt::ObjectDisposedException(name,
                                           "Cannot add a component to a destroyed game object.");
  // Owner, name and list entry are set before the refresh, since waking a script may run code that
  // looks up its game object or sibling components.
  component->gameObject_ = std::static_pointer_cast<GameObject>(shared_from_this());
  if (component->name.empty()) component->name = name;
  components_.push_back(component);
  if (auto script = std::dynamic_pointer_cast<ScriptComponent>(component)) World::Refresh(*script);
}

void GameObject::RefreshHierarchy() {
  // Copies: a callback may add components or reparent children.
  const auto components = components_;
  for (const auto& c : components)
    if (auto script = std::dynamic_pointer_cast<ScriptComponent>(c)) World::Refresh(*script);
  if (!transform_) return;
  // Gathered after this object's scripts have run, so children they attached are included. The
  // shared_ptrs keep each child alive while its siblings' callbacks run.
  std::vector<std::shared_ptr<GameObject>> children;
  for (Transform* child : transform_->children_)
    if (auto owner = child->gameObject()) children.push_back(owner);
  for (const auto& child : children) child->RefreshHierarchy();
}

}  // namespace VentorEngine
