// The bones of a humanoid avatar, by number; LastBone counts them.
// An engine enumeration of 32 bits, described for the serialisers.
#pragma once

#include <cstdint>

#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

// Values run without gaps from 0 to 54, so a bone can directly index an array of LastBone
// elements. Each name and number is repeated as data in the type description below, so adding or
// renaming a bone means changing both places.
enum class HumanBodyBones : std::int32_t {
  Hips = 0,
  // In the paired bones from here to RightEye the left one is odd and the right one is the next
  // even number: LeftFoot 5, RightFoot 6. Code may swap sides by adding or subtracting one, but
  // only within 1 to 6 and 11 to 22.
  LeftUpperLeg = 1,
  RightUpperLeg = 2,
  LeftLowerLeg = 3,
  RightLowerLeg = 4,
  LeftFoot = 5,
  RightFoot = 6,
  // Spine to Head, 7 to 10, are centre bones without a left or right partner, so the side swap by
  // one must skip them.
  Spine = 7,
  Chest = 8,
  Neck = 9,
  Head = 10,
  // The odd-left, even-right pairing resumes here after the four centre bones and holds up to
  // RightEye at 22.
  LeftShoulder = 11,
  RightShoulder = 12,
  LeftUpperArm = 13,
  RightUpperArm = 14,
  LeftLowerArm = 15,
  RightLowerArm = 16,
  LeftHand = 17,
  RightHand = 18,
  LeftToes = 19,
  RightToes = 20,
  LeftEye = 21,
  RightEye = 22,
  // A single bone between the eye pairs and the fingers; it has no mirrored partner.
  Jaw = 23,
  // Left fingers fill 24 to 38, three joints each, in the order thumb, index, middle, ring,
  // little. The number is 24 + 3 * finger + joint, both counted from 0: the ring finger (3) and
  // its distal joint (2) give 24 + 9 + 2 = 35, LeftRingDistal.
  LeftThumbProximal = 24,
  LeftThumbIntermediate = 25,
  LeftThumbDistal = 26,
  LeftIndexProximal = 27,
  LeftIndexIntermediate = 28,
  LeftIndexDistal = 29,
  LeftMiddleProximal = 30,
  LeftMiddleIntermediate = 31,
  LeftMiddleDistal = 32,
  LeftRingProximal = 33,
  LeftRingIntermediate = 34,
  LeftRingDistal = 35,
  LeftLittleProximal = 36,
  LeftLittleIntermediate = 37,
  LeftLittleDistal = 38,
  // Right fingers repeat the left layout 15 higher, so LeftIndexDistal 29 mirrors to
  // RightIndexDistal 44. The pairing by one used for the limbs does not apply here.
  RightThumbProximal = 39,
  RightThumbIntermediate = 40,
  RightThumbDistal = 41,
  RightIndexProximal = 42,
  RightIndexIntermediate = 43,
  RightIndexDistal = 44,
  RightMiddleProximal = 45,
  RightMiddleIntermediate = 46,
  RightMiddleDistal = 47,
  RightRingProximal = 48,
  RightRingIntermediate = 49,
  RightRingDistal = 50,
  RightLittleProximal = 51,
  RightLittleIntermediate = 52,
  RightLittleDistal = 53,
  // Numbered after the fingers rather than beside Chest, so numeric order is not body order.
  // Moving it next to Chest would shift Neck and every later bone, changing the meaning of any
  // stored number.
  UpperChest = 54,
  // One past the highest bone, so loops run while the index is below it. A new bone takes 55 and
  // moves this to 56; it is a bound and not a bone to look up.
  LastBone = 55,
};

}  // namespace VentorEngine

// Stands outside the namespace, which is why the enumerators are written with their qualified
// names.
NET_TYPE(VentorEngine::HumanBodyBones, "VentorEngine.HumanBodyBones") {
  // Text and value are paired by hand, and the compiler notices neither a missing entry nor a text
  // that differs from its enumerator. LastBone is listed too, so 55 has a name although it stands
  // for no bone.
  b.Enumerator("Hips", VentorEngine::HumanBodyBones::Hips)
      .Enumerator("LeftUpperLeg", VentorEngine::HumanBodyBones::LeftUpperLeg)
      .Enumerator("RightUpperLeg", VentorEngine::HumanBodyBones::RightUpperLeg)
      .Enumerator("LeftLowerLeg", VentorEngine::HumanBodyBones::LeftLowerLeg)
      .Enumerator("RightLowerLeg", VentorEngine::HumanBodyBones::RightLowerLeg)
      .Enumerator("LeftFoot", VentorEngine::HumanBodyBones::LeftFoot)
      .Enumerator("RightFoot", VentorEngine::HumanBodyBones::RightFoot)
      .Enumerator("Spine", VentorEngine::HumanBodyBones::Spine)
      .Enumerator("Chest", VentorEngine::HumanBodyBones::Chest)
      .Enumerator("Neck", VentorEngine::HumanBodyBones::Neck)
      .Enumerator("Head", VentorEngine::HumanBodyBones::Head)
      .Enumerator("LeftShoulder", VentorEngine::HumanBodyBones::LeftShoulder)
      .Enumerator("RightShoulder", VentorEngine::HumanBodyBones::RightShoulder)
      .Enumerator("LeftUpperArm", VentorEngine::HumanBodyBones::LeftUpperArm)
      .Enumerator("RightUpperArm", VentorEngine::HumanBodyBones::RightUpperArm)
      .Enumerator("LeftLowerArm", VentorEngine::HumanBodyBones::LeftLowerArm)
      .Enumerator("RightLowerArm", VentorEngine::HumanBodyBones::RightLowerArm)
      .Enumerator("LeftHand", VentorEngine::HumanBodyBones::LeftHand)
      .Enumerator("RightHand", VentorEngine::HumanBodyBones::RightHand)
      .Enumerator("LeftToes", VentorEngine::HumanBodyBones::LeftToes)
      .Enumerator("RightToes", VentorEngine::HumanBodyBones::RightToes)
      .Enumerator("LeftEye", VentorEngine::HumanBodyBones::LeftEye)
      .Enumerator("RightEye", VentorEngine::HumanBodyBones::RightEye)
      .Enumerator("Jaw", VentorEngine::HumanBodyBones::Jaw)
      .Enumerator("LeftThumbProximal", VentorEngine::HumanBodyBones::LeftThumbProximal)
      .Enumerator("LeftThumbIntermediate", VentorEngine::HumanBodyBones::LeftThumbIntermediate)
      .Enumerator("LeftThumbDistal", VentorEngine::HumanBodyBones::LeftThumbDistal)
      .Enumerator("LeftIndexProximal", VentorEngine::HumanBodyBones::LeftIndexProximal)
      .Enumerator("LeftIndexIntermediate", VentorEngine::HumanBodyBones::LeftIndexIntermediate)
      .Enumerator("LeftIndexDistal", VentorEngine::HumanBodyBones::LeftIndexDistal)
      .Enumerator("LeftMiddleProximal", VentorEngine::HumanBodyBones::LeftMiddleProximal)
      .Enumerator("LeftMiddleIntermediate", VentorEngine::HumanBodyBones::LeftMiddleIntermediate)
      .Enumerator("LeftMiddleDistal", VentorEngine::HumanBodyBones::LeftMiddleDistal)
      .Enumerator("LeftRingProximal", VentorEngine::HumanBodyBones::LeftRingProximal)
      .Enumerator("LeftRingIntermediate", VentorEngine::HumanBodyBones::LeftRingIntermediate)
      .Enumerator("LeftRingDistal", VentorEngine::HumanBodyBones::LeftRingDistal)
      .Enumerator("LeftLittleProximal", VentorEngine::HumanBodyBones::LeftLittleProximal)
      .Enumerator("LeftLittleIntermediate", VentorEngine::HumanBodyBones::LeftLittleIntermediate)
      .Enumerator("LeftLittleDistal", VentorEngine::HumanBodyBones::LeftLittleDistal)
      .Enumerator("RightThumbProximal", VentorEngine::HumanBodyBones::RightThumbProximal)
      .Enumerator("RightThumbIntermediate", VentorEngine::HumanBodyBones::RightThumbIntermediate)
      .Enumerator("RightThumbDistal", VentorEngine::HumanBodyBones::RightThumbDistal)
      .Enumerator("RightIndexProximal", VentorEngine::HumanBodyBones::RightIndexProximal)
      .Enumerator("RightIndexIntermediate", VentorEngine::HumanBodyBones::RightIndexIntermediate)
      .Enumerator("RightIndexDistal", VentorEngine::HumanBodyBones::RightIndexDistal)
      .Enumerator("RightMiddleProximal", VentorEngine::HumanBodyBones::RightMiddleProximal)
      .Enumerator("RightMiddleIntermediate", VentorEngine::HumanBodyBones::RightMiddleIntermediate)
      .Enumerator("RightMiddleDistal", VentorEngine::HumanBodyBones::RightMiddleDistal)
      .Enumerator("RightRingProximal", VentorEngine::HumanBodyBones::RightRingProximal)
      .Enumerator("RightRingIntermediate", VentorEngine::HumanBodyBones::RightRingIntermediate)
      .Enumerator("RightRingDistal", VentorEngine::HumanBodyBones::RightRingDistal)
      .Enumerator("RightLittleProximal", VentorEngine::HumanBodyBones::RightLittleProximal)
      .Enumerator("RightLittleIntermediate", VentorEngine::HumanBodyBones::RightLittleIntermediate)
      .Enumerator("RightLittleDistal", VentorEngine::HumanBodyBones::RightLittleDistal)
      .Enumerator("UpperChest", VentorEngine::HumanBodyBones::UpperChest)
      .Enumerator("LastBone", VentorEngine::HumanBodyBones::LastBone);
}
