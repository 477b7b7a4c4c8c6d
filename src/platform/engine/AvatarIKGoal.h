// The four end points of inverse kinematics on a humanoid.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

enum class AvatarIKGoal : std::int32_t {
  LeftFoot = 0,
  RightFoot = 1,
  LeftHand = 2,
  RightHand = 3,
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::AvatarIKGoal, "VentorEngine.AvatarIKGoal") {
  b.Enumerator("LeftFoot", VentorEngine::AvatarIKGoal::LeftFoot)
      .Enumerator("RightFoot", VentorEngine::AvatarIKGoal::RightFoot)
      .Enumerator("LeftHand", VentorEngine::AvatarIKGoal::LeftHand)
      .Enumerator("RightHand", VentorEngine::AvatarIKGoal::RightHand);
}
