// The cross-fade an animator layer is in: the target state's hash, the
// transition's duration (seconds when hasFixedDuration, else loops of the
// state) and how far along it is. Value type, all zero by default (none).
#pragma once

namespace VentorEngine {

struct AnimatorTransitionInfo {
  int fullPathHash = 0;
  float duration = 0;
  float normalizedTime = 0;
  bool hasFixedDuration = false;
};

}  // namespace VentorEngine
