// An object of the world: a name, an active flag, a layer, a transform
// (always its first component) and further components in the order they
// were added. Made with Create in the current world, which owns it until
// it is destroyed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Transform;
class World;

class GameObject : public Object {
 public:
  // A new, active game object at the root of the current world. Throws
  // InvalidOperationException when no world is running on this thread.
  static std::shared_ptr<GameObject> Create(std::string name = "GameObject");

  std::shared_ptr<Transform> transform() const { return transform_; }
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active too.
  bool activeInHierarchy() const;
  // Script components below that become active wake (Awake, once) and are
  // enabled; those that become inactive are disabled.
  void SetActive(bool value);

  // Adds a new T (constructed from args). Script components wake at once
  // when the game object is active. Throws ObjectDisposedException on a
  // destroyed game object.
  template <typename T, typename... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    static_assert(!std::is_same_v<T, Transform>, "a game object has exactly one transform");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component);
    return component;
  }

  // The first component of type T, or null.
  template <typename T>
  std::shared_ptr<T> GetComponent() const {
    for (const auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
  }
  // All components in order, the transform first.
  const std::vector<std::shared_ptr<Component>>& GetComponents() const { return components_; }

  World* world() const { return world_; }
  // Kept through scene loads (Object::DontDestroyOnLoad).
  bool keptOnLoad() const { return keepOnLoad_; }

 private:
  // Only Create makes game objects; the key lets make_shared reach the
  // constructor.
  struct Key {
    explicit Key() = default;
  };

 public:
  GameObject(Key, std::string objectName);

 private:
  friend class World;
  friend class Transform;
  friend class Object;
  void Attach(const std::shared_ptr<Component>& component);
  // Brings the script components of this object and its children in line
  // with their active state.
  void RefreshHierarchy();

  std::shared_ptr<Transform> transform_;
  std::vector<std::shared_ptr<Component>> components_;
  World* world_ = nullptr;
  bool activeSelf_ = true;
  bool keepOnLoad_ = false;
};

template <typename T>
std::shared_ptr<T> Component::GetComponent() const {
  auto owner = gameObject();
  return owner ? owner->GetComponent<T>() : nullptr;
}

}  // namespace VentorEngine

NET_TYPE(VentorEngine::GameObject, "VentorEngine.GameObject") {
  b.Class().Base<VentorEngine::Object>().NoFactory();
}
