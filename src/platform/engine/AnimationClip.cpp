/*
 * Builds a clip, setting the inherited name in the constructor body.
 */
#include "platform/engine/AnimationClip.h"

#include <utility>

namespace VentorEngine {

AnimationClip::AnimationClip(std::string clipName, float clipLength) : length(clipLength) {
  name = std::move(clipName);
}

}  // namespace VentorEngine
