// Base of the engine-side manager components that exist once per type (the
// network manager, the client manager, the scene manager and the like).
//
// The first T whose creation step runs, or that Instance finds in the
// world, becomes the instance; any later T destroys its own game object in
// its creation step (a deriving component calls SingleCase's Awake from its
// own, and its own step still runs afterwards). Once the instance has been
// destroyed, the next Instance read searches the world again. Show and
// Hide switch the instance's game object on and off and keep a stack of
// back callbacks for back navigation.
//
// Main thread only (engine objects); nothing is locked.
#pragma once

#include <functional>
#include <memory>
#include <stack>

#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptComponent.h"

namespace Net::Component {

template <typename T>
class SingleCase : public VentorEngine::ScriptComponent {
 public:
  // Callbacks pushed by Show and popped by Hide; one stack per object.
  std::stack<std::function<void()>> OnBack;

  // The remembered instance when it is still alive; otherwise the first T
  // the world's search finds (then remembered), or null.
  static std::shared_ptr<T> Instance() {
    std::shared_ptr<T> current = instance_.lock();
    if (!VentorEngine::Object::IsAlive(current)) {
      current = VentorEngine::Object::FindObjectOfType<T>();
      instance_ = current;
    }
    return current;
  }
  static std::shared_ptr<T> I() { return Instance(); }

  // Activates the instance's game object and, when onBack is given, pushes
  // it; null (and nothing done) when there is no instance.
  static std::shared_ptr<T> Show(std::function<void()> onBack = nullptr) {
    std::shared_ptr<T> i = I();
    if (!i) return nullptr;
    if (auto owner = i->gameObject()) owner->SetActive(true);
    if (onBack) i->OnBack.push(std::move(onBack));
    return i;
  }

  // Deactivates the instance's game object; with isBack, pops and runs the
  // most recent back callback, if any.
  static void Hide(bool isBack) {
    std::shared_ptr<T> i = I();
    if (!i) return;
    if (auto owner = i->gameObject()) owner->SetActive(false);
    if (isBack && !i->OnBack.empty()) {
      std::function<void()> back = std::move(i->OnBack.top());
      i->OnBack.pop();
      back();
    }
  }

 protected:
  // The creation step.
  void Awake() override {
    std::shared_ptr<T> current = instance_.lock();
    if (VentorEngine::Object::IsAlive(current) && current.get() != this) {
      VentorEngine::Object::Destroy(gameObject());
      return;
    }
    instance_ = std::dynamic_pointer_cast<T>(shared_from_this());
  }

 private:
  // Weak: the world owns its objects; a released instance reads as absent.
  static inline std::weak_ptr<T> instance_;
};

}  // namespace Net::Component
