/*
 * Derives a parameter's id from its current name at each call, caching nothing.
 */
#include "platform/engine/AnimatorControllerParameter.h"

#include "platform/engine/Animator.h"

namespace VentorEngine {

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

}  // namespace VentorEngine
