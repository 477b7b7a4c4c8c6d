// One parameter of an animator: its name, kind and starting value. Value
// type; nameHash is Animator::StringToHash of the name.
#pragma once

#include <string>

#include "platform/engine/AnimatorControllerParameterType.h"

namespace VentorEngine {

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  int nameHash() const;
};

}  // namespace VentorEngine
