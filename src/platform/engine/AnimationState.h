// One clip of a legacy animation component under its name: whether it
// plays, its weight, time and speed. Shared by the component that owns it.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/WrapMode.h"

namespace VentorEngine {

class AnimationState {
 public:
  AnimationState(std::string stateName, std::shared_ptr<AnimationClip> stateClip)
      : name(std::move(stateName)), clip(std::move(stateClip)) {}

  std::string name;
  std::shared_ptr<AnimationClip> clip;
  bool enabled = false;
  float weight = 0;
  float time = 0;
  float speed = 1;
  WrapMode wrapMode = WrapMode::Default;
};

}  // namespace VentorEngine
