// A script attached to a state of an animator's controller; an animator
// lists those of a state with GetBehaviours. Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class StateMachineBehaviour : public Object {
 public:
  StateMachineBehaviour() = default;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::StateMachineBehaviour, "VentorEngine.StateMachineBehaviour") {
  b.Class().Base<VentorEngine::Object>();
}
