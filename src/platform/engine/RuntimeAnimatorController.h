// The controller asset that drives an animator: its clips and the
// parameters an animator starts with when the controller is given to it.
// Shared by reference and compared by identity. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimatorControllerParameter.h"
#include "platform/engine/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class RuntimeAnimatorController : public Object {
 public:
  explicit RuntimeAnimatorController(std::string controllerName = {});

  std::vector<std::shared_ptr<AnimationClip>> animationClips;
  std::vector<AnimatorControllerParameter> parameters;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::RuntimeAnimatorController, "VentorEngine.RuntimeAnimatorController") {
  b.Class().Base<VentorEngine::Object>();
}
