/*
 * Drives Animator as a store of requested state: parameters, layer states and transitions, IK
 * goals, look-at weights and bone rotations are set and then read back. Names and integer ids are
 * interchangeable because StringToHash turns a name into the id under which values are kept. No
 * test advances time, so a cross fade stays pending until a later call replaces or ends it. A
 * journal of calls, with arguments as text, is kept beside this state and can be cleared.
 */
#include "platform/engine/Animator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/runtime/Exceptions.h"

namespace {

using namespace VentorEngine;
using Lines = std::vector<std::string>;

TEST(AnimatorTest, StringToHashIsTheCrc32OfTheName) {
  struct Case {
    const char* text;
    std::uint32_t crc;
  } cases[] = {
      {"", 0}, {"a", 0xE8B7BE43u}, {"123456789", 0xCBF43926u},  // the CRC-32 check value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The checksum is unsigned but ids are int, so values above 0x7FFFFFFF become negative:
    // 0xE8B7BE43 turns into -390611389 with the same bits.
    EXPECT_EQ(Animator::StringToHash(c.text), static_cast<int>(c.crc));
  }
}

TEST(AnimatorTest, ParametersAreOneSetWhetherNamedOrById) {
  Animator a;
  const int run = Animator::StringToHash("run");
  // The four sets mix names and ids on purpose; the reads below use the other form of each key to
  // show that both reach one entry.
  a.SetFloat("speed", 2.5f);
  a.SetBool(run, true);
  a.SetInteger("lives", 3);
  a.SetTrigger("jump");
  EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("speed")), 2.5f);
  EXPECT_TRUE(a.GetBool("run"));
  EXPECT_EQ(a.GetInteger(Animator::StringToHash("lives")), 3);
  EXPECT_TRUE(a.GetBool("jump"));
  // Resetting clears the trigger's value but keeps the parameter, which is still counted and
  // listed at index 3 below.
  a.ResetTrigger(Animator::StringToHash("jump"));
  EXPECT_FALSE(a.GetBool("jump"));
  EXPECT_FLOAT_EQ(a.GetFloat("unknown"), 0.0f);

  // A damped set goes deltaTime / dampTime of the way; without damping all of it.
  a.SetFloat("speed", 4.5f, 0.5f, 0.125f);
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 3.0f);
  // A damp time of zero must not reach the division; the target is taken at once.
  a.SetFloat(Animator::StringToHash("speed"), 9.0f, 0.0f, 0.1f);
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 9.0f);

  // Speed, run, lives and jump make four, in the order first set. Reading "unknown" above returned
  // zero without adding an entry.
  ASSERT_EQ(a.parameterCount(), 4);
  EXPECT_EQ(a.GetParameter(0).name, "speed");
  EXPECT_TRUE(a.GetParameter(1).name.empty());  // set by id alone: its name is not known
  EXPECT_TRUE(a.GetParameter(1).defaultBool);
  EXPECT_EQ(a.GetParameter(3).type, AnimatorControllerParameterType::Trigger);
  // Valid indexes are 0 to 3, so 4 is the first one refused.
  EXPECT_THROW(a.GetParameter(4), Net::Rt::IndexOutOfRangeException);
  EXPECT_FALSE(a.IsParameterControlledByCurve("speed"));
  a.SetParameterControlledByCurve(Animator::StringToHash("speed"), true);
  EXPECT_TRUE(a.IsParameterControlledByCurve("speed"));
}

TEST(AnimatorTest, AControllerBringsItsParametersAndClearsTheOldOnes) {
  Animator a;
  // This entry has to vanish when the controller is assigned; otherwise the count below would be
  // three.
  a.SetFloat("old", 1);
  auto controller = std::make_shared<RuntimeAnimatorController>("Hero");
  controller->parameters.push_back({"grounded", AnimatorControllerParameterType::Bool, 0, 0, true});
  controller->parameters.push_back({"gear", AnimatorControllerParameterType::Int, 0, 2, false});
  // Assigning the controller replaces the parameter set and starts each new parameter at its
  // default, so grounded reads true and gear reads 2 before anything sets them.
  a.runtimeAnimatorController(controller);
  EXPECT_EQ(a.runtimeAnimatorController(), controller);
  ASSERT_EQ(a.parameterCount(), 2);
  EXPECT_TRUE(a.GetBool("grounded"));
  EXPECT_EQ(a.GetInteger("gear"), 2);
  EXPECT_FLOAT_EQ(a.GetFloat("old"), 0.0f);
}

TEST(AnimatorTest, LayersPlayStatesAndCrossFadesStayInTheirTransition) {
  Animator a;
  a.Play("Run", 1, 0.5f);
  a.CrossFade("Jump", 0.25f);  // layer -1 is layer 0
  auto run = a.GetCurrentAnimatorStateInfo(1);
  EXPECT_TRUE(run.IsName("Run"));
  EXPECT_FLOAT_EQ(run.normalizedTime, 0.5f);
  EXPECT_EQ(a.GetCurrentAnimatorClipInfoCount(1), 1);
  EXPECT_EQ(a.GetNextAnimatorClipInfoCount(1), 0);

  // Nothing was played on layer 0, so its current state stays at hash 0 while Jump waits as the
  // next state. The fade does not promote it by itself.
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Jump"));
  auto fade = a.GetAnimatorTransitionInfo(0);
  EXPECT_EQ(fade.fullPathHash, Animator::StringToHash("Jump"));
  EXPECT_FLOAT_EQ(fade.duration, 0.25f);
  EXPECT_FALSE(fade.hasFixedDuration);

  // The arguments after the state are duration, layer, time offset and transition progress, so the
  // last 0.5 is what normalizedTime reports. This call also replaces the pending fade to Jump.
  a.CrossFadeInFixedTime(Animator::StringToHash("Land"), 0.1f, 0, 0.0f, 0.5f);
  EXPECT_TRUE(a.GetAnimatorTransitionInfo(0).hasFixedDuration);
  EXPECT_FLOAT_EQ(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f);
  a.PlayInFixedTime("Idle");  // a play ends the transition
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(a.GetAnimatorTransitionInfo(0).fullPathHash, 0);
  EXPECT_EQ(a.GetNextAnimatorClipInfoCount(0), 0);

  auto behaviour = std::make_shared<StateMachineBehaviour>();
  // Behaviours are kept per state and layer together, so the same state hash on layer 1 finds
  // none.
  a.AddBehaviour(Animator::StringToHash("Idle"), 0, behaviour);
  EXPECT_EQ(a.GetBehaviours(Animator::StringToHash("Idle"), 0),
            (std::vector<std::shared_ptr<StateMachineBehaviour>>{behaviour}));
  EXPECT_TRUE(a.GetBehaviours(Animator::StringToHash("Idle"), 1).empty());
}

TEST(AnimatorTest, IkLookAtAndBonesHoldWhatWasSet) {
  Animator a;
  a.SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
  a.SetIKRotation(AvatarIKGoal::LeftHand, {0, 1, 0, 0});
  a.SetIKPositionWeight(AvatarIKGoal::RightFoot, 0.5f);
  a.SetIKRotationWeight(AvatarIKGoal::RightFoot, 0.25f);
  a.SetIKHintPosition(AvatarIKHint::LeftKnee, {4, 5, 6});
  a.SetIKHintPositionWeight(AvatarIKHint::LeftKnee, 0.75f);
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::LeftHand), (Vector3{1, 2, 3}));
  EXPECT_EQ(a.GetIKRotation(AvatarIKGoal::LeftHand), (Quaternion{0, 1, 0, 0}));
  // A goal whose rotation was not set reads as identity, not as an all-zero quaternion.
  EXPECT_EQ(a.GetIKRotation(AvatarIKGoal::RightHand), Quaternion::identity);
  EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightFoot), 0.5f);
  EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarIKGoal::RightFoot), 0.25f);
  EXPECT_EQ(a.GetIKHintPosition(AvatarIKHint::LeftKnee), (Vector3{4, 5, 6}));
  EXPECT_FLOAT_EQ(a.GetIKHintPositionWeight(AvatarIKHint::LeftKnee), 0.75f);
  // The goals number four, 0 to 3, so the cast value 4 lies just outside and must be refused
  // before it is used as an index.
  EXPECT_THROW(a.SetIKPosition(static_cast<AvatarIKGoal>(4), {}),
               Net::Rt::ArgumentOutOfRangeException);

  a.SetLookAtPosition({0, 1, 9});
  a.SetLookAtWeight(0.8f);  // the other weights take the engine's defaults
  EXPECT_EQ(a.lookAtPosition(), (Vector3{0, 1, 9}));
  EXPECT_FLOAT_EQ(a.lookAtWeights().weight, 0.8f);
  EXPECT_FLOAT_EQ(a.lookAtWeights().headWeight, 1.0f);
  EXPECT_FLOAT_EQ(a.lookAtWeights().clampWeight, 0.5f);
  // The order is weight, body, head, eyes, clamp, so the fourth value lands in eyesWeight and the
  // fifth in clampWeight.
  a.SetLookAtWeight(0.1f, 0.2f, 0.3f, 0.4f, 0.6f);
  EXPECT_FLOAT_EQ(a.lookAtWeights().eyesWeight, 0.4f);
  EXPECT_FLOAT_EQ(a.lookAtWeights().clampWeight, 0.6f);

  auto head = std::make_shared<Transform>();
  a.BindBone(HumanBodyBones::Head, head);
  const Quaternion turned{0, 0.70710677f, 0, 0.70710677f};
  a.SetBoneLocalRotation(HumanBodyBones::Head, turned);
  // Jaw has no transform bound. Its rotation is still stored and can be read back, while for Head
  // the rotation also reaches the bound transform.
  a.SetBoneLocalRotation(HumanBodyBones::Jaw, turned);
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Head), head);
  EXPECT_EQ(a.GetBoneTransform(HumanBodyBones::Jaw), nullptr);
  EXPECT_EQ(head->localRotation(), turned);
  EXPECT_EQ(a.boneLocalRotation(HumanBodyBones::Jaw), turned);
  EXPECT_EQ(a.boneLocalRotation(HumanBodyBones::Neck), Quaternion::identity);
  // LastBone marks the end of the list and is not a bone, so it is refused like an out-of-range
  // value.
  EXPECT_THROW(a.SetBoneLocalRotation(HumanBodyBones::LastBone, turned),
               Net::Rt::ArgumentOutOfRangeException);
}

TEST(AnimatorTest, EveryCallAndPropertySetIsJournalled) {
  Animator a;
  auto avatar = std::make_shared<Avatar>("Knight");
  a.speed(1.5f);
  a.avatar(avatar);
  // A null controller is accepted and journalled as null.
  a.runtimeAnimatorController(nullptr);
  a.updateMode(AnimatorUpdateMode::UnscaledTime);
  a.SetBool("a", true);
  // A parameter set by id is journalled with the number, since no name is known for it.
  a.SetFloat(7, 0.5f, 1, 0.25f);
  a.SetIKPosition(AvatarIKGoal::RightHand, {1, -2, 0.5f});
  a.InterruptMatchTarget();
  a.Play("Run", 2, 0.25f);
  a.Rebind();
  EXPECT_EQ(a.calls(), (Lines{"speed = 1.5", "avatar = Knight", "runtimeAnimatorController = null",
                              "updateMode = UnscaledTime", "SetBool(a, True)",
                              "SetFloat(7, 0.5, 1, 0.25)", "SetIKPosition(RightHand, (1, -2, 0.5))",
                              "InterruptMatchTarget()", "Play(Run, 2, 0.25)", "Rebind()"}));
  // These counters are kept apart from the journal text, so a caller can count such calls without
  // searching the lines.
  EXPECT_EQ(a.interruptMatchTargetCount(), 1);
  EXPECT_EQ(a.rebindCount(), 1);
  EXPECT_FLOAT_EQ(a.speed(), 1.5f);
  EXPECT_EQ(a.avatar(), avatar);
  a.ClearCalls();
  EXPECT_TRUE(a.calls().empty());
}

}  // namespace
