// How an animator is updated: with the frame, in the physics step, or
// with unscaled time.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class AnimatorUpdateMode : std::int32_t {
  Normal = 0,
  AnimatePhysics = 1,
  UnscaledTime = 2,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::AnimatorUpdateMode, "VentorEngine.AnimatorUpdateMode") {
  b.Enumerator("Normal", VentorEngine::AnimatorUpdateMode::Normal)
      .Enumerator("AnimatePhysics", VentorEngine::AnimatorUpdateMode::AnimatePhysics)
      .Enumerator("UnscaledTime", VentorEngine::AnimatorUpdateMode::UnscaledTime);
}
