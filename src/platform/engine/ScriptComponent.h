// Base of the components that game code and the framework write: the
// engine calls its virtual steps at creation (Awake, when the game object
// is first active), on enabling and disabling, before its first frame
// (Start), once per frame (Update, then LateUpdate), at application quit
// and at destruction (OnDestroy). A step that throws is logged through
// Debug and the frame goes on. Main thread only.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class ScriptComponent : public Behaviour {
 public:
  bool awakened() const { return awakened_; }

 protected:
  ScriptComponent() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  void OnEnabledChanged() override;

  bool awakened_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::ScriptComponent, "VentorEngine.ScriptComponent") {
  b.Class().Base<VentorEngine::Behaviour>().NoFactory();
}
