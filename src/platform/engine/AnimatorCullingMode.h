// What an animator does while it is not visible.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class AnimatorCullingMode : std::int32_t {
  AlwaysAnimate = 0,
  CullUpdateTransforms = 1,
  CullCompletely = 2,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::AnimatorCullingMode, "VentorEngine.AnimatorCullingMode") {
  b.Enumerator("AlwaysAnimate", VentorEngine::AnimatorCullingMode::AlwaysAnimate)
      .Enumerator("CullUpdateTransforms", VentorEngine::AnimatorCullingMode::CullUpdateTransforms)
      .Enumerator("CullCompletely", VentorEngine::AnimatorCullingMode::CullCompletely);
}
