// The running scene of the headless engine: it owns every game object and
// steps frames. A World made on a thread becomes that thread's current
// world (where GameObject::Create and FindObjectOfType look) until it is
// destroyed; tests make one and step it frame by frame.
//
// One Step is one frame: the engine clock advances, script components that
// have not started run Start, then every active and enabled one runs
// Update, the player loop runs once, every one runs LateUpdate, and last
// the destructions asked for during the frame are carried out (OnDisable,
// OnDestroy, children first). A step that throws is logged through Debug
// and the others still run. Destroying the world destroys what is left.
//
// Main thread only: a world and its objects belong to the thread that
// made it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace VentorEngine {

class Component;
class GameObject;
class Object;
class ScriptComponent;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The innermost live world of this thread, or null.
  static World* Current();

  // One frame of deltaTime seconds.
  void Step(float deltaTime = 1.0f / 60.0f);
  // Every active and enabled script component's OnApplicationQuit.
  void Quit();

  // Live game objects in creation order.
  const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
  int frameCount() const { return frameCount_; }

 private:
  friend class GameObject;
  friend class Object;
  friend class Behaviour;
  friend class ScriptComponent;
  friend class Transform;

  void Add(const std::shared_ptr<GameObject>& gameObject);
  void RequestDestroy(Object& obj);
  void DestroyNow(Object& obj);
  void DestroyGameObjectNow(GameObject& gameObject);
  void DestroyComponentNow(Component& component);
  void ProcessDestroyQueue();
  std::shared_ptr<Object> FindFirst(const std::function<bool(const Object&)>& match) const;
  // Every live script component of active game objects, in world order.
  std::vector<std::shared_ptr<ScriptComponent>> ActiveScripts() const;

  // Brings one script component's callbacks in line with its state: wakes
  // it the first time its game object is active, then enables or disables.
  static void Refresh(ScriptComponent& script);
  // OnDisable when it was enabled, then OnDestroy when it was awake.
  static void EndScript(ScriptComponent& script);
  template <typename F>
  static void Invoke(ScriptComponent& script, F step);

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::weak_ptr<Object>> destroyQueue_;
  World* previous_ = nullptr;
  int frameCount_ = 0;
};

}  // namespace VentorEngine
