/*
 * Matches a state by hashing the given name once and comparing it with both stored hashes.
 */
#include "platform/engine/AnimatorStateInfo.h"

#include "platform/engine/Animator.h"

namespace VentorEngine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int hash = Animator::StringToHash(name);
  return hash == fullPathHash || hash == shortNameHash;
}

}  // namespace VentorEngine
