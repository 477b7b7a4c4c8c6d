// When a legacy animation stops while it is not visible.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class AnimationCullingType : std::int32_t {
  AlwaysAnimate = 0,
  BasedOnRenderers = 1,
  BasedOnClipBounds = 2,
  BasedOnUserBounds = 3,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::AnimationCullingType, "VentorEngine.AnimationCullingType") {
  b.Enumerator("AlwaysAnimate", VentorEngine::AnimationCullingType::AlwaysAnimate)
      .Enumerator("BasedOnRenderers", VentorEngine::AnimationCullingType::BasedOnRenderers)
      .Enumerator("BasedOnClipBounds", VentorEngine::AnimationCullingType::BasedOnClipBounds)
      .Enumerator("BasedOnUserBounds", VentorEngine::AnimationCullingType::BasedOnUserBounds);
}
