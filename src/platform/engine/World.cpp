/*
 * Runs one world's frames, carries out its destructions, and keeps a per-thread record of which
 * world is current. Step opens a Scope, so callbacks resolve World::Current to the stepping world.
 * Each phase of a step works on a fresh snapshot of scripts, because callbacks may create, disable
 * or destroy objects. Destructions go through a queue of weak references that is emptied on a
 * scene load and at the end of the step. Script callbacks pass through Invoke, which logs what
 * they throw.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/ScriptComponent.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/internal/EngineClock.h"
#include "platform/engine/internal/SlotStore.h"

namespace VentorEngine {
namespace {

struct ThreadWorlds {
  std::vector<World*> live;    // in the order they were made
  std::vector<World*> scopes;  // innermost last; null once its world ended
};

thread_local ThreadWorlds worlds;

// Counts from 1, which leaves 0 free to mean no world. The counter is atomic because worlds may be
// made on several threads; relaxed order is enough, as only uniqueness matters.
std::uint64_t NextWorldId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

World::Scope::Scope(World& world) { worlds.scopes.push_back(&world); }

// Removes whatever entry is last, so scopes must end in the reverse order of their making, on the
// thread that made them.
World::Scope::~Scope() { worlds.scopes.pop_back(); }

World::World()
    : clock_(std::make_unique<detail::EngineClock>()),
      slots_(std::make_unique<detail::SlotStore>()),
      id_(NextWorldId()) {
  worlds.live.push_back(this);
}

World::~World() {
  {
    // Its objects end in their own world, and its slots' values may still
    // reach it while they go.
    Scope scope(*this);
    // Objects go before the slots: OnDisable and OnDestroy can still read this world's slots,
    // which Release then empties and closes.
    DestroyAll();
    slots_->Release();
  }
  auto& live = worlds.live;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Entries are set to null, not erased, because each Scope still open will pop one entry when it
  // ends.
  std::replace(worlds.scopes.begin(), worlds.scopes.end(), this, static_cast<World*>(nullptr));
}

void World::DestroyAll() {
  // Whatever is left goes the way of any destruction, so its components
  // get OnDisable and OnDestroy. A root at a time: children go with it.
  while (!objects_.empty()) {
    auto root = objects_.front();
    // Climbs to the topmost ancestor, so that a child that stands earlier in objects_ than its
    // parent still ends as part of the whole tree.
    while (auto parent = root->transform() ? root->transform()->parent() : nullptr) {
      auto owner = parent->gameObject();
      if (!owner) break;
      root = owner;
    }
    if (root->IsDestroyed()) {  // cannot happen through Destroy; never loop on it
      objects_.erase(std::remove(objects_.begin(), objects_.end(), root), objects_.end());
      continue;
    }
    DestroyGameObjectNow(*root);
  }
  // Drops requests made by the callbacks above; objects_ is already empty here.
  destroyQueue_.clear();
}

World* World::Current() {
  // A null innermost entry is returned as it is: inside the scope of an ended world there is no
  // current world, even if others are live.
  if (!worlds.scopes.empty()) return worlds.scopes.back();
  return worlds.live.empty() ? nullptr : worlds.live.back();
}

void World::LoadScene(std::string sceneName) { pendingScene_ = std::move(sceneName); }

void World::ProcessSceneLoad() {
  if (!pendingScene_) return;
  sceneName_ = std::move(*pendingScene_);
  // Cleared before anything is destroyed, so a LoadScene called from an OnDestroy stays pending
  // for the next Step.
  pendingScene_.reset();
  // Only parentless objects are tested for keepOnLoad_; a child shares the fate of its root,
  // whatever its own flag says.
  std::vector<std::shared_ptr<GameObject>> roots;
  for (const auto& o : objects_)
    if (!o->keepOnLoad_ && !(o->transform() && o->transform()->parent())) roots.push_back(o);
  for (const auto& root : roots) Object::Destroy(root);
  ProcessDestroyQueue();
}

template <typename F>
void World::Invoke(ScriptComponent& script, F step) {
  try {
    step(script);
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError("Unknown exception in a script component.");
  }
}

// Each flag is set before its callback runs, so a nested Refresh does not repeat the callback, and
// one that throws is not tried again. Awake needs only an active game object: a disabled component
// on an active object gets Awake but no OnEnable until it is enabled.
void World::Refresh(ScriptComponent& script) {
  if (script.IsDestroyed()) return;
  auto owner = script.gameObject();
  if (!owner || owner->IsDestroyed() || !owner->activeInHierarchy()) {
    if (script.enableNotified_) {
      script.enableNotified_ = false;
      Invoke(script, [](ScriptComponent& s) { s.OnDisable(); });
    }
    return;
  }
  if (!script.awakened_) {
    script.awakened_ = true;
    Invoke(script, [](ScriptComponent& s) { s.Awake(); });
  }
  // Awake may have switched things off again.
  const bool live = !script.IsDestroyed() && script.isActiveAndEnabled();
  if (live && !script.enableNotified_) {
    script.enableNotified_ = true;
    Invoke(script, [](ScriptComponent& s) { s.OnEnable(); });
  } else if (!live && script.enableNotified_) {
    script.enableNotified_ = false;
    Invoke(script, [](ScriptComponent& s) { s.OnDisable(); });
  }
}

void World::Add(const std::shared_ptr<GameObject>& gameObject) {
  gameObject->world_ = this;
  objects_.push_back(gameObject);
}

// The queue holds weak references, so it keeps nothing alive. A second request for the same object
// finds it gone or already destroyed and does nothing.
void World::RequestDestroy(Object& obj) { destroyQueue_.push_back(obj.weak_from_this()); }

// The shared pointers keep the scripts alive while a caller runs callbacks over the list. Disabled
// components are included, so callers test isActiveAndEnabled themselves, just before each call.
std::vector<std::shared_ptr<ScriptComponent>> World::ActiveScripts() const {
  std::vector<std::shared_ptr<ScriptComponent>> scripts;
  for (const auto& o : objects_) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->GetComponents())
      if (auto s = std::dynamic_pointer_cast<ScriptComponent>(c); s && !s->IsDestroyed())
        scripts.push_back(std::move(s));
  }
  return scripts;
}

void World::Step(float deltaTime) {
  Scope scope(*this);
  ProcessSceneLoad();
  Time::Step(deltaTime);
  ++frameCount_;
  // A script added during this loop is not in the snapshot: it gets Start in the next frame, and
  // started_ keeps it out of Update and LateUpdate until then.
  for (const auto& s : ActiveScripts()) {
    if (s->started_ || !s->awakened_ || !s->isActiveAndEnabled()) continue;
    s->started_ = true;
    Invoke(*s, [](ScriptComponent& x) { x.Start(); });
  }
  for (const auto& s : ActiveScripts())
    if (s->started_ && s->isActiveAndEnabled()) Invoke(*s, [](ScriptComponent& x) { x.Update(); });
  PlayerLoop::RunFrame();
  for (const auto& s : ActiveScripts())
    if (s->started_ && s->isActiveAndEnabled())
      Invoke(*s, [](ScriptComponent& x) { x.LateUpdate(); });
  ProcessDestroyQueue();
}

// Does not ask for started_, so an enabled script that has not yet had its first frame is told as
// well.
void World::Quit() {
  Scope scope(*this);
  for (const auto& s : ActiveScripts())
    if (s->isActiveAndEnabled()) Invoke(*s, [](ScriptComponent& x) { x.OnApplicationQuit(); });
}

void World::ProcessDestroyQueue() {
  // A destruction step may ask for more; those are carried out too.
  while (!destroyQueue_.empty()) {
    // The batch is moved out because callbacks may append to destroyQueue_, which would invalidate
    // the iteration. Those additions form the next batch.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (const auto& weak : queue)
      if (auto obj = weak.lock()) DestroyNow(*obj);
  }
}

void World::DestroyNow(Object& obj) {
  if (obj.IsDestroyed()) return;
  if (auto* gameObject = dynamic_cast<GameObject*>(&obj))
    DestroyGameObjectNow(*gameObject);
  else if (auto* component = dynamic_cast<Component*>(&obj))
    DestroyComponentNow(*component);
  else
    obj.destroyed_ = true;
}

void World::EndScript(ScriptComponent& script) {
  // Runs while destroyed_ is still false. A script that was never awake gets neither callback.
  if (script.enableNotified_) {
    script.enableNotified_ = false;
    Invoke(script, [](ScriptComponent& s) { s.OnDisable(); });
  }
  if (script.awakened_) Invoke(script, [](ScriptComponent& s) { s.OnDestroy(); });
}

void World::DestroyComponentNow(Component& component) {
  if (component.IsDestroyed()) return;
  // Keeps the component alive once the owner's list lets go of it, and is the value the removal
  // below compares with.
  const auto keep = component.shared_from_this();
  component.destroyRequested_ = true;
  if (auto* script = dynamic_cast<ScriptComponent*>(&component)) EndScript(*script);
  component.destroyed_ = true;
  if (auto owner = component.gameObject()) {
    auto& list = owner->components_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  }
}

void World::DestroyGameObjectNow(GameObject& gameObject) {
  if (gameObject.IsDestroyed()) return;
  const auto keep = gameObject.shared_from_this();
  gameObject.destroyRequested_ = true;
  if (gameObject.transform_) {
    // Owners are gathered first, because destroying a child detaches its transform and callbacks
    // may alter children_ meanwhile.
    std::vector<std::shared_ptr<GameObject>> children;
    for (Transform* child : gameObject.transform_->children_)
      if (auto owner = child->gameObject()) children.push_back(owner);
    for (const auto& child : children) DestroyGameObjectNow(*child);
  }
  // A copy, since a callback may add or remove components. All callbacks run before the flags are
  // set below, so an OnDestroy can still reach its sibling components.
  const auto components = gameObject.components_;
  for (const auto& c : components) {
    if (auto* script = dynamic_cast<ScriptComponent*>(c.get()); script && !script->IsDestroyed())
      EndScript(*script);
  }
  for (const auto& c : gameObject.components_) c->destroyed_ = true;
  gameObject.destroyed_ = true;
  if (gameObject.transform_) {
    gameObject.transform_->Detach();
    gameObject.transform_->children_.clear();
  }
  objects_.erase(std::remove(objects_.begin(), objects_.end(), keep), objects_.end());
  gameObject.world_ = nullptr;
}

// Searches in creation order, testing each object before its components. Inactive objects are
// skipped with their components, but a disabled component of an active object can match.
std::shared_ptr<Object> World::FindFirst(const std::function<bool(const Object&)>& match) const {
  for (const auto& o : objects_) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    if (match(*o)) return o;
    for (const auto& c : o->GetComponents())
      if (!c->IsDestroyed() && match(*c)) return c;
  }
  return nullptr;
}

}  // namespace VentorEngine

namespace VentorEngine::detail {

SlotStore& CurrentSlotStore() {
  // Not deleted at exit, so statics destroyed late can still use their cells.
  static auto* process = new SlotStore;
  World* world = World::Current();
  return world ? world->slots() : *process;
}

SlotStore& SlotStoreOf(World& world) { return world.slots(); }

}  // namespace VentorEngine::detail
