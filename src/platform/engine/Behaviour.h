// A component that can be switched on and off. Turning a script
// component's flag while its game object is active runs its OnEnable or
// OnDisable. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled and on a game object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

 protected:
  Behaviour() = default;
  // Called when the flag changes; script components run their callbacks.
  virtual void OnEnabledChanged() {}

 private:
  bool enabled_ = true;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Behaviour, "VentorEngine.Behaviour") {
  b.Class().Base<VentorEngine::Component>().NoFactory();
}
