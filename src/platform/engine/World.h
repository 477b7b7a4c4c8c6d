// The running scene of the headless engine: it owns every game object and
// steps frames. A World made on a thread becomes that thread's current
// world (where GameObject::Create and FindObjectOfType look) until it is
// destroyed or a later one is made; tests make one and step it frame by
// frame.
//
// Several worlds may live on one thread, one per peer of a networked game:
// a world is current while it steps or ends, and a Scope makes one current
// for as long as the scope lasts (to build its objects). Each world has its
// own clock (Time), its own routine runners (RoutineRunner), its own world
// slots (WorldSlot) and its own scene.
//
// One Step is one frame: a scene load asked for in the previous frame is
// carried out (every root object not kept by DontDestroyOnLoad is
// destroyed), the world's clock advances, script components that
// have not started run Start, then every active and enabled one runs
// Update, the player loop runs once, every one runs LateUpdate, and last
// the destructions asked for during the frame are carried out (OnDisable,
// OnDestroy, children first). A step that throws is logged through Debug
// and the others still run. Destroying the world destroys what is left.
//
// Main thread only: a world and its objects belong to the thread that
// made it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VentorEngine {

class Component;
class GameObject;
class Object;
class ScriptComponent;

namespace detail {
struct EngineClock;
class SlotStore;
}  // namespace detail

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Makes a world current on this thread while it lasts. Scopes nest.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // The world of the innermost scope (a step is one) on this thread; with
  // none, the latest live world made on it; or null.
  static World* Current();

  // One frame of deltaTime seconds.
  void Step(float deltaTime = 1.0f / 60.0f);
  // Every active and enabled script component's OnApplicationQuit.
  void Quit();

  // Every root game object not kept by Object::DontDestroyOnLoad is
  // destroyed at the start of the next Step, which then runs in the scene
  // named sceneName.
  void LoadScene(std::string sceneName);
  const std::string& sceneName() const { return sceneName_; }

  // Live game objects in creation order.
  const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
  int frameCount() const { return frameCount_; }
  // Unique in the process, never reused; 0 stands for no world.
  std::uint64_t Id() const { return id_; }

  // The world's own engine clock and slots (Time and WorldSlot use them).
  detail::EngineClock& clock() const { return *clock_; }
  detail::SlotStore& slots() const { return *slots_; }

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
  void ProcessSceneLoad();
  void DestroyAll();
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
  std::unique_ptr<detail::EngineClock> clock_;
  std::unique_ptr<detail::SlotStore> slots_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  std::uint64_t id_;
  int frameCount_ = 0;
};

}  // namespace VentorEngine
