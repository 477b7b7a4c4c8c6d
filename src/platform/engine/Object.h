// Base of everything the engine's world owns: game objects, their
// components, sprites. Objects are held by std::shared_ptr, as managed
// references are, so a reference kept after destruction stays safe to
// test: a destroyed object is still in memory but the engine's null test
// (IsAlive) reports it absent.
//
// Destroy only asks for destruction; the world carries it out at the end
// of the current frame (World::Step), so the object is still alive for the
// rest of the frame. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  // The engine's null test: false for null and for a destroyed object.
  static bool IsAlive(const Object* obj) noexcept { return obj != nullptr && !obj->destroyed_; }
  template <typename T>
  static bool IsAlive(const std::shared_ptr<T>& obj) noexcept {
    return IsAlive(obj.get());
  }
  bool IsDestroyed() const noexcept { return destroyed_; }

  // Destroys obj at the end of the current frame: a game object with its
  // children and components, or one component. Absent objects are ignored.
  // Throws InvalidOperationException for a transform (destroy its game
  // object instead).
  static void Destroy(Object* obj);
  template <typename T>
  static void Destroy(const std::shared_ptr<T>& obj) {
    Destroy(static_cast<Object*>(obj.get()));
  }

  // Keeps a root game object (or the root game object of a component)
  // through scene loads of its world (World::LoadScene). A target that is
  // not at the root is left alone, with a warning.
  static void DontDestroyOnLoad(Object* target);
  template <typename T>
  static void DontDestroyOnLoad(const std::shared_ptr<T>& target) {
    DontDestroyOnLoad(static_cast<Object*>(target.get()));
  }

  // The first live component of type T on an active game object of the
  // current world, in creation order; null when there is none.
  template <typename T>
  static std::shared_ptr<T> FindObjectOfType() {
    return std::dynamic_pointer_cast<T>(
        FindFirstObject([](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }));
  }

 protected:
  Object() = default;

 private:
  friend class World;
  static std::shared_ptr<Object> FindFirstObject(const std::function<bool(const Object&)>& match);

  bool destroyed_ = false;
  bool destroyRequested_ = false;
};

}  // namespace VentorEngine

// The base of every engine object: the serialisers and CloneHelper treat it
// and everything derived from it as shared references, never as values.
NET_TYPE(VentorEngine::Object, "VentorEngine.Object") { b.Class().NoFactory(); }
