// What an animator layer plays: the state's hashes (Animator::StringToHash
// of its name), its time in loops of the state, its length and speed. Value
// type, all zero by default (no state).
#pragma once

#include <string_view>

namespace VentorEngine {

struct AnimatorStateInfo {
  int fullPathHash = 0;
  int shortNameHash = 0;
  float normalizedTime = 0;
  float length = 0;
  float speed = 0;

  bool IsName(std::string_view name) const;
};

}  // namespace VentorEngine
