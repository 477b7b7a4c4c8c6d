// The kind of an animator parameter.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

// The values have gaps (1, 3, 4, 9), so they cannot serve as array indexes or be counted through.
enum class AnimatorControllerParameterType : std::int32_t {
  Float = 1,
  Int = 3,
  Bool = 4,
  Trigger = 9,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::AnimatorControllerParameterType,
         "VentorEngine.AnimatorControllerParameterType") {
  // This list is written by hand, so a kind added to the enumeration needs its own entry here.
  b.Enumerator("Float", VentorEngine::AnimatorControllerParameterType::Float)
      .Enumerator("Int", VentorEngine::AnimatorControllerParameterType::Int)
      .Enumerator("Bool", VentorEngine::AnimatorControllerParameterType::Bool)
      .Enumerator("Trigger", VentorEngine::AnimatorControllerParameterType::Trigger);
}
