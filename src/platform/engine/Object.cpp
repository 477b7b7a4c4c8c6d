/*
 * Carries out the requests that act on a live object from outside: destroying it, keeping it
 * through scene loads, or finding one. Each request resolves the object to a game object or a
 * world first and does nothing when there is none. Destruction is only marked and handed to the
 * world here.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {

Object::~Object() = default;

void Object::Destroy(Object* obj) {
  if (!IsAlive(obj) || obj->destroyRequested_) return;
  // Checked before anything is marked, so a refused transform stays unchanged.
  if (dynamic_cast<Transform*>(obj) != nullptr)
    throw Net::Rt::InvalidOperationException(
        "Destroying the transform component is not permitted. Destroy the game object instead.");
  // The owning world carries it out, whichever world is current.
  World* world = World::Current();
  if (auto* gameObject = dynamic_cast<GameObject*>(obj)) {
    world = gameObject->world();
  } else if (auto* component = dynamic_cast<Component*>(obj)) {
    if (auto owner = component->gameObject()) world = owner->world();
  }
  if (world == nullptr) return;
  // Marked only once a world is found; from then on a repeated Destroy returns early.
  obj->destroyRequested_ = true;
  world->RequestDestroy(*obj);
}

void Object::DontDestroyOnLoad(Object* target) {
  if (!IsAlive(target)) return;
  GameObject* gameObject = dynamic_cast<GameObject*>(target);
  // Holds a reference to the component's game object, so the raw pointer taken from it stays valid
  // to the end of the function.
  std::shared_ptr<GameObject> owner;
  if (gameObject == nullptr) {
    if (auto* component = dynamic_cast<Component*>(target)) owner = component->gameObject();
    gameObject = owner.get();
  }
  if (gameObject == nullptr) return;
  if (gameObject->transform() && gameObject->transform()->parent()) {
    Debug::LogWarning(
        "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  gameObject->keepOnLoad_ = true;
}

std::shared_ptr<Object> Object::FindFirstObject(const std::function<bool(const Object&)>& match) {
  World* world = World::Current();
  return world ? world->FindFirst(match) : nullptr;
}

}  // namespace VentorEngine
