// An animation clip asset: its name (Object::name), length in seconds and
// wrap mode. Assets are shared by reference and compared by identity.
// Main thread only.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/WrapMode.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class AnimationClip : public Object {
 public:
  explicit AnimationClip(std::string clipName = {}, float clipLength = 0);

  float length = 0;
  WrapMode wrapMode = WrapMode::Default;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::AnimationClip, "VentorEngine.AnimationClip") {
  b.Class().Base<VentorEngine::Object>();
}
