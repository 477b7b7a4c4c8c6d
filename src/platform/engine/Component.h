// Base of what a game object is made of: the transform, behaviours and
// script components. A component belongs to one game object for its whole
// life; once the game object is gone (destroyed and released) gameObject()
// is null. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  std::shared_ptr<GameObject> gameObject() const { return gameObject_.lock(); }
  // The game object's transform; null when the game object is gone.
  std::shared_ptr<Transform> transform() const;

  // The first component of type T on the same game object, or null.
  template <typename T>
  std::shared_ptr<T> GetComponent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  std::weak_ptr<GameObject> gameObject_;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Component, "VentorEngine.Component") {
  b.Class().Base<VentorEngine::Object>().NoFactory();
}
