// The engine's animator component, as a recorder: it holds what is set on
// it (its properties, parameters by name or by id, the state each layer
// plays, inverse kinematics, look-at, bone rotations), writes every call
// and property change into a journal (calls()), and answers the queries
// from what it holds. It plays no time: a cross-fade stays in its
// transition until a Play. Parameters are known by id (StringToHash of the
// name); one set before it is known is added with the kind of that set.
// Giving the animator a controller resets its parameters to the
// controller's. A layer of -1 means the first layer (0).
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimatorControllerParameter.h"
#include "platform/engine/AnimatorCullingMode.h"
#include "platform/engine/AnimatorStateInfo.h"
#include "platform/engine/AnimatorTransitionInfo.h"
#include "platform/engine/AnimatorUpdateMode.h"
#include "platform/engine/Avatar.h"
#include "platform/engine/AvatarIKGoal.h"
#include "platform/engine/AvatarIKHint.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/HumanBodyBones.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/RuntimeAnimatorController.h"
#include "platform/engine/StateMachineBehaviour.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/internal/CallLog.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Transform;

class Animator : public Behaviour {
 public:
  // The id of a parameter or state name (CRC-32 of its UTF-8 bytes).
  static int StringToHash(std::string_view text);

  Animator() = default;

  // Properties.
  Vector3 rootPosition() const { return rootPosition_; }
  void rootPosition(const Vector3& value);
  Quaternion rootRotation() const { return rootRotation_; }
  void rootRotation(const Quaternion& value);
  bool applyRootMotion() const { return applyRootMotion_; }
  void applyRootMotion(bool value);
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void updateMode(AnimatorUpdateMode value);
  Vector3 bodyPosition() const { return bodyPosition_; }
  void bodyPosition(const Vector3& value);
  Quaternion bodyRotation() const { return bodyRotation_; }
  void bodyRotation(const Quaternion& value);
  bool stabilizeFeet() const { return stabilizeFeet_; }
  void stabilizeFeet(bool value);
  float feetPivotActive() const { return feetPivotActive_; }
  void feetPivotActive(float value);
  float speed() const { return speed_; }
  void speed(float value);
  AnimatorCullingMode cullingMode() const { return cullingMode_; }
  void cullingMode(AnimatorCullingMode value);
  float playbackTime() const { return playbackTime_; }
  void playbackTime(float value);
  float recorderStartTime() const { return recorderStartTime_; }
  void recorderStartTime(float value);
  float recorderStopTime() const { return recorderStopTime_; }
  void recorderStopTime(float value);
  std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController() const {
    return controller_;
  }
  void runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> value);
  std::shared_ptr<Avatar> avatar() const { return avatar_; }
  void avatar(std::shared_ptr<Avatar> value);
  bool layersAffectMassCenter() const { return layersAffectMassCenter_; }
  void layersAffectMassCenter(bool value);
  bool logWarnings() const { return logWarnings_; }
  void logWarnings(bool value);
  bool fireEvents() const { return fireEvents_; }
  void fireEvents(bool value);

  // Parameters. A damped set moves the value deltaTime / dampTime of the
  // way (all of it when dampTime is not above 0).
  void SetFloat(std::string_view paramName, float value);
  void SetFloat(std::string_view paramName, float value, float dampTime, float deltaTime);
  void SetFloat(int id, float value);
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  void SetBool(std::string_view paramName, bool value);
  void SetBool(int id, bool value);
  void SetInteger(std::string_view paramName, int value);
  void SetInteger(int id, int value);
  void SetTrigger(std::string_view paramName);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view paramName);
  void ResetTrigger(int id);
  float GetFloat(std::string_view paramName) const { return GetFloat(StringToHash(paramName)); }
  float GetFloat(int id) const;
  // A trigger reads as a bool: set until reset.
  bool GetBool(std::string_view paramName) const { return GetBool(StringToHash(paramName)); }
  bool GetBool(int id) const;
  int GetInteger(std::string_view paramName) const { return GetInteger(StringToHash(paramName)); }
  int GetInteger(int id) const;
  bool IsParameterControlledByCurve(std::string_view paramName) const {
    return IsParameterControlledByCurve(StringToHash(paramName));
  }
  bool IsParameterControlledByCurve(int id) const;
  int parameterCount() const { return static_cast<int>(parameters_.size()); }
  // Throws IndexOutOfRangeException outside 0 .. parameterCount() - 1.
  AnimatorControllerParameter GetParameter(int index) const;

  // Inverse kinematics and look-at. An IK goal or hint that is not one of
  // the enumeration's values throws ArgumentOutOfRangeException.
  void SetIKPosition(AvatarIKGoal goal, const Vector3& goalPosition);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& goalRotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float value);
  void SetIKRotationWeight(AvatarIKGoal goal, float value);
  void SetIKHintPosition(AvatarIKHint hint, const Vector3& hintPosition);
  void SetIKHintPositionWeight(AvatarIKHint hint, float value);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  Vector3 GetIKHintPosition(AvatarIKHint hint) const;
  float GetIKHintPositionWeight(AvatarIKHint hint) const;

  struct LookAtWeights {
    float weight = 0;
    float bodyWeight = 0;
    float headWeight = 1;
    float eyesWeight = 0;
    float clampWeight = 0.5f;
  };
  void SetLookAtPosition(const Vector3& lookAtPosition);
  void SetLookAtWeight(float weight);
  void SetLookAtWeight(float weight, float bodyWeight);
  void SetLookAtWeight(float weight, float bodyWeight, float headWeight);
  void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight);
  void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                       float clampWeight);
  Vector3 lookAtPosition() const { return lookAtPosition_; }
  LookAtWeights lookAtWeights() const { return lookAtWeights_; }

  // Bones: the rotation last set for a bone (identity before), also given
  // to the bone's transform when one is bound.
  void SetBoneLocalRotation(HumanBodyBones humanBoneId, const Quaternion& rotation);
  Quaternion boneLocalRotation(HumanBodyBones humanBoneId) const;
  std::shared_ptr<Transform> GetBoneTransform(HumanBodyBones humanBoneId) const;
  void BindBone(HumanBodyBones humanBoneId, std::shared_ptr<Transform> bone);

  void InterruptMatchTarget();
  void Rebind();

  // States. Play and PlayInFixedTime make the state the layer's current one
  // (a time of -infinity keeps 0) and end any transition; CrossFade and
  // CrossFadeInFixedTime make it the layer's next state, in a transition.
  void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration,
                            int layer = -1, float fixedTimeOffset = 0,
                            float normalizedTransitionTime = 0);
  void CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer = -1,
                            float fixedTimeOffset = 0, float normalizedTransitionTime = 0);
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kKeepTime, float normalizedTransitionTime = 0);
  void CrossFade(int stateHashName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kKeepTime, float normalizedTransitionTime = 0);
  void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = kKeepTime);
  void PlayInFixedTime(int stateNameHash, int layer = -1, float fixedTime = kKeepTime);
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const;
  // One clip for a layer that plays (or fades to) a state, else none.
  int GetCurrentAnimatorClipInfoCount(int layerIndex) const;
  int GetNextAnimatorClipInfoCount(int layerIndex) const;
  std::vector<std::shared_ptr<StateMachineBehaviour>> GetBehaviours(int fullPathHash,
                                                                    int layerIndex) const;

  // Set-up of the recorder by tests: behaviours of a state, and parameters
  // driven by a curve.
  void AddBehaviour(int fullPathHash, int layerIndex,
                    std::shared_ptr<StateMachineBehaviour> behaviour);
  void SetParameterControlledByCurve(int id, bool value);

  const std::vector<std::string>& calls() const { return log_.Lines(); }
  void ClearCalls() { log_.Clear(); }
  int interruptMatchTargetCount() const { return interruptCount_; }
  int rebindCount() const { return rebindCount_; }

  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

 private:
  struct Parameter {
    int id = 0;
    AnimatorControllerParameter description;
    float f = 0;
    int i = 0;
    bool b = false;
    bool curve = false;
  };
  struct Ik {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct Hint {
    Vector3 position;
    float weight = 0;
  };
  struct Layer {
    AnimatorStateInfo current;
    AnimatorStateInfo next;
    AnimatorTransitionInfo transition;
  };

  Parameter& Param(int id, std::string_view paramName, AnimatorControllerParameterType type);
  const Parameter* Find(int id) const;
  void Damp(int id, std::string_view paramName, float value, float dampTime, float deltaTime);
  void StartState(int hash, int layer, float time);
  void FadeTo(int hash, int layer, float duration, float offset, float transitionTime,
              bool fixedDuration);
  const Layer* FindLayer(int layerIndex) const;
  static std::size_t IkIndex(AvatarIKGoal goal);
  static std::size_t HintIndex(AvatarIKHint hint);

  Vector3 rootPosition_;
  Quaternion rootRotation_ = Quaternion::identity;
  bool applyRootMotion_ = false;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  Vector3 bodyPosition_;
  Quaternion bodyRotation_ = Quaternion::identity;
  bool stabilizeFeet_ = false;
  float feetPivotActive_ = 1;
  float speed_ = 1;
  AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
  float playbackTime_ = -1;
  float recorderStartTime_ = -1;
  float recorderStopTime_ = -1;
  std::shared_ptr<RuntimeAnimatorController> controller_;
  std::shared_ptr<Avatar> avatar_;
  bool layersAffectMassCenter_ = false;
  bool logWarnings_ = true;
  bool fireEvents_ = true;

  std::vector<Parameter> parameters_;  // in the order they became known
  std::array<Ik, 4> ik_{};
  std::array<Hint, 4> hints_{};
  Vector3 lookAtPosition_;
  LookAtWeights lookAtWeights_;
  std::map<int, Quaternion> boneRotations_;
  std::map<int, std::shared_ptr<Transform>> boneTransforms_;
  std::map<int, Layer> layers_;
  std::multimap<std::pair<int, int>, std::shared_ptr<StateMachineBehaviour>> behaviours_;
  int interruptCount_ = 0;
  int rebindCount_ = 0;
  detail::CallLog log_;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Animator, "VentorEngine.Animator") {
  b.Class().Base<VentorEngine::Behaviour>().NoFactory();
}
