// The four joints that hint the bend of inverse kinematics.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class AvatarIKHint : std::int32_t {
  LeftKnee = 0,
  RightKnee = 1,
  LeftElbow = 2,
  RightElbow = 3,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::AvatarIKHint, "VentorEngine.AvatarIKHint") {
  b.Enumerator("LeftKnee", VentorEngine::AvatarIKHint::LeftKnee)
      .Enumerator("RightKnee", VentorEngine::AvatarIKHint::RightKnee)
      .Enumerator("LeftElbow", VentorEngine::AvatarIKHint::LeftElbow)
      .Enumerator("RightElbow", VentorEngine::AvatarIKHint::RightElbow);
}
