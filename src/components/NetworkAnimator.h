// The engine's animator made networked: properties (slots 1-18) apply at
// once and reach the other players; methods (slots 20-188) are sent to
// every player of the scene, the caller included, and run when they come
// back; queries ask the local animator. Slot numbers travel on the wire.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/SyncedBehaviour.h"
#include "platform/engine/Animator.h"

namespace Net::BuildComponent {

// Each call concerns two things: the local engine animator and the animators of the other players.
// A property write changes the local one first, so a read straight after it gives the new value. A
// synchronised method changes nothing until its operation returns, so SetFloat("Speed", 2)
// followed at once by GetFloat("Speed") still gives the old number. Getters and queries go
// straight to Engine(), so they cost no traffic and throw when there is no animator.
class NetworkAnimator : public SyncedBehaviour {
 public:
  using Vector3 = VentorEngine::Vector3;
  using Quaternion = VentorEngine::Quaternion;
  using AvatarIKGoal = VentorEngine::AvatarIKGoal;
  using AvatarIKHint = VentorEngine::AvatarIKHint;
  using HumanBodyBones = VentorEngine::HumanBodyBones;

  // One more than the highest slot, 188, so a table indexed by slot number covers 0 to 188. A new
  // method at slot 189 needs 190 here. Give new members new numbers and leave the existing ones
  // alone: peers that disagree about a number would run a different call for the same operation.
  static constexpr std::size_t kSlots = 189;

  NetworkAnimator() : SyncedBehaviour(kSlots) {}

  // Properties: reading asks the animator, writing is the synchronised setter.
  Vector3 rootPosition() const { return Engine().rootPosition(); }
  // Setter and getter share one name and differ only in their parameters: rootPosition() reads,
  // rootPosition(value) writes and sends. A change meant for this player alone must not go through
  // the setter.
  void rootPosition(const Vector3& value);
  Quaternion rootRotation() const { return Engine().rootRotation(); }
  void rootRotation(const Quaternion& value);
  bool applyRootMotion() const { return Engine().applyRootMotion(); }
  void applyRootMotion(bool value);
  VentorEngine::AnimatorUpdateMode updateMode() const { return Engine().updateMode(); }
  void updateMode(VentorEngine::AnimatorUpdateMode value);
  Vector3 bodyPosition() const { return Engine().bodyPosition(); }
  void bodyPosition(const Vector3& value);
  Quaternion bodyRotation() const { return Engine().bodyRotation(); }
  void bodyRotation(const Quaternion& value);
  bool stabilizeFeet() const { return Engine().stabilizeFeet(); }
  void stabilizeFeet(bool value);
  float feetPivotActive() const { return Engine().feetPivotActive(); }
  void feetPivotActive(float value);
  float speed() const { return Engine().speed(); }
  void speed(float value);
  VentorEngine::AnimatorCullingMode cullingMode() const { return Engine().cullingMode(); }
  void cullingMode(VentorEngine::AnimatorCullingMode value);
  float playbackTime() const { return Engine().playbackTime(); }
  void playbackTime(float value);
  float recorderStartTime() const { return Engine().recorderStartTime(); }
  void recorderStartTime(float value);
  float recorderStopTime() const { return Engine().recorderStopTime(); }
  void recorderStopTime(float value);
  std::shared_ptr<VentorEngine::RuntimeAnimatorController> runtimeAnimatorController() const {
    return Engine().runtimeAnimatorController();
  }
  // NullReferenceException for a null controller.
  void runtimeAnimatorController(std::shared_ptr<VentorEngine::RuntimeAnimatorController> value);
  std::shared_ptr<VentorEngine::Avatar> avatar() const { return Engine().avatar(); }
  // NullReferenceException for a null avatar.
  void avatar(std::shared_ptr<VentorEngine::Avatar> value);
  bool layersAffectMassCenter() const { return Engine().layersAffectMassCenter(); }
  void layersAffectMassCenter(bool value);
  bool logWarnings() const { return Engine().logWarnings(); }
  void logWarnings(bool value);
  bool fireEvents() const { return Engine().fireEvents(); }
  void fireEvents(bool value);

  // Synchronised methods.
  void SetFloat(const std::string& paramName, float value, CallOptions options = {});
  void SetFloat(const std::string& paramName, float value, float dampTime, float deltaTime,
                CallOptions options = {});
  void SetFloat(int id, float value, CallOptions options = {});
  void SetFloat(int id, float value, float dampTime, float deltaTime, CallOptions options = {});
  void SetBool(const std::string& paramName, bool value, CallOptions options = {});
  void SetBool(int id, bool value, CallOptions options = {});
  void SetInteger(const std::string& paramName, int value, CallOptions options = {});
  void SetInteger(int id, int value, CallOptions options = {});
  void SetTrigger(const std::string& paramName, CallOptions options = {});
  void SetTrigger(int id, CallOptions options = {});
  void ResetTrigger(const std::string& paramName, CallOptions options = {});
  void ResetTrigger(int id, CallOptions options = {});
  void SetIKPosition(AvatarIKGoal goal, const Vector3& goalPosition, CallOptions options = {});
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& goalRotation, CallOptions options = {});
  // The weight travels apart from the goal position. Moving the goal does not change its weight,
  // so a caller that wants to set both needs both calls.
  void SetIKPositionWeight(AvatarIKGoal goal, float value, CallOptions options = {});
  void SetIKRotationWeight(AvatarIKGoal goal, float value, CallOptions options = {});
  void SetIKHintPosition(AvatarIKHint hint, const Vector3& hintPosition, CallOptions options = {});
  void SetIKHintPositionWeight(AvatarIKHint hint, float value, CallOptions options = {});
  void SetLookAtPosition(const Vector3& lookAtPosition, CallOptions options = {});
  // The overloads grow by one weight at a time, with the options last. A further number is
  // therefore read as the next weight: SetLookAtWeight(1, 0.5f) means weight 1 and bodyWeight 0.5,
  // and a headWeight cannot be given without a bodyWeight before it.
  void SetLookAtWeight(float weight, CallOptions options = {});
  void SetLookAtWeight(float weight, float bodyWeight, CallOptions options = {});
  void SetLookAtWeight(float weight, float bodyWeight, float headWeight, CallOptions options = {});
  void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                       CallOptions options = {});
  void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                       float clampWeight, CallOptions options = {});
  void SetBoneLocalRotation(HumanBodyBones humanBoneId, const Quaternion& rotation,
                            CallOptions options = {});
  void InterruptMatchTarget(CallOptions options = {});
  // The duration here is in seconds, while CrossFade takes it as a fraction of the state's length.
  // For a state two seconds long, 0.25 is a quarter of a second here and half a second there, so
  // the two families cannot be swapped without converting the number.
  void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration,
                            CallOptions options = {});
  void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer,
                            CallOptions options = {});
  void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer,
                            float fixedTimeOffset, CallOptions options = {});
  void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer,
                            float fixedTimeOffset, float normalizedTransitionTime,
                            CallOptions options = {});
  void CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer,
                            float fixedTimeOffset, CallOptions options = {});
  void CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer,
                            CallOptions options = {});
  void CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration,
                            CallOptions options = {});
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                 float normalizedTimeOffset, CallOptions options = {});
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                 CallOptions options = {});
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                 CallOptions options = {});
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                 float normalizedTimeOffset, float normalizedTransitionTime,
                 CallOptions options = {});
  // As in the fixed-time family, the hash forms have no normalizedTransitionTime, so a caller that
  // needs it must keep the state name and not just its hash.
  void CrossFade(int stateHashName, float normalizedTransitionDuration, int layer,
                 float normalizedTimeOffset, CallOptions options = {});
  void CrossFade(int stateHashName, float normalizedTransitionDuration, int layer,
                 CallOptions options = {});
  void CrossFade(int stateHashName, float normalizedTransitionDuration, CallOptions options = {});
  void PlayInFixedTime(const std::string& stateName, int layer, CallOptions options = {});
  void PlayInFixedTime(const std::string& stateName, CallOptions options = {});
  // fixedTime counts in seconds, normalizedTime in Play counts in state lengths: for a state of
  // four seconds, fixedTime 1 and normalizedTime 0.25 name the same point.
  void PlayInFixedTime(const std::string& stateName, int layer, float fixedTime,
                       CallOptions options = {});
  void PlayInFixedTime(int stateNameHash, int layer, CallOptions options = {});
  void PlayInFixedTime(int stateNameHash, CallOptions options = {});
  // Play("Run", 0.5f) compiles but picks this overload, with 0.5 cut to layer 0. A start time goes
  // third, as in Play("Run", 0, 0.5f), and needs the state name, since the hash forms take none.
  void Play(const std::string& stateName, int layer, CallOptions options = {});
  void Play(const std::string& stateName, CallOptions options = {});
  void Play(const std::string& stateName, int layer, float normalizedTime,
            CallOptions options = {});
  void Play(int stateNameHash, int layer, CallOptions options = {});
  void Play(int stateNameHash, CallOptions options = {});
  void Rebind(CallOptions options = {});

  // Queries of the local animator; nothing is sent.
  float GetFloat(const std::string& paramName) const { return Engine().GetFloat(paramName); }
  float GetFloat(int id) const { return Engine().GetFloat(id); }
  bool GetBool(const std::string& paramName) const { return Engine().GetBool(paramName); }
  bool GetBool(int id) const { return Engine().GetBool(id); }
  int GetInteger(const std::string& paramName) const { return Engine().GetInteger(paramName); }
  int GetInteger(int id) const { return Engine().GetInteger(id); }
  bool IsParameterControlledByCurve(const std::string& paramName) const {
    return Engine().IsParameterControlledByCurve(paramName);
  }
  bool IsParameterControlledByCurve(int id) const {
    return Engine().IsParameterControlledByCurve(id);
  }
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return Engine().GetIKPosition(goal); }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return Engine().GetIKRotation(goal); }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Engine().GetIKPositionWeight(goal); }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Engine().GetIKRotationWeight(goal); }
  Vector3 GetIKHintPosition(AvatarIKHint hint) const { return Engine().GetIKHintPosition(hint); }
  float GetIKHintPositionWeight(AvatarIKHint hint) const {
    return Engine().GetIKHintPositionWeight(hint);
  }
  std::vector<std::shared_ptr<VentorEngine::StateMachineBehaviour>> GetBehaviours(
      int fullPathHash, int layerIndex) const {
    return Engine().GetBehaviours(fullPathHash, layerIndex);
  }
  VentorEngine::AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const {
    return Engine().GetCurrentAnimatorStateInfo(layerIndex);
  }
  VentorEngine::AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const {
    return Engine().GetNextAnimatorStateInfo(layerIndex);
  }
  VentorEngine::AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex) const {
    return Engine().GetAnimatorTransitionInfo(layerIndex);
  }
  int GetCurrentAnimatorClipInfoCount(int layerIndex) const {
    return Engine().GetCurrentAnimatorClipInfoCount(layerIndex);
  }
  int GetNextAnimatorClipInfoCount(int layerIndex) const {
    return Engine().GetNextAnimatorClipInfoCount(layerIndex);
  }
  VentorEngine::AnimatorControllerParameter GetParameter(int index) const {
    return Engine().GetParameter(index);
  }
  // The transform is shared, not copied, so moving the bone through it changes the local skeleton
  // without this class sending anything. SetBoneLocalRotation is the call that reaches the other
  // players.
  std::shared_ptr<VentorEngine::Transform> GetBoneTransform(HumanBodyBones humanBoneId) const {
    return Engine().GetBoneTransform(humanBoneId);
  }

  void OnNetworkOperationHandler(const Share::Operation& opt) override;
  void OnPropertyAutoCheck() override;

 protected:
  void Awake() override;

 private:
  using Handler = void (*)(NetworkAnimator&, const Share::Operation&);
  // Turns a slot number and a setter into one plain function. Both are template arguments, so each
  // instantiation is a distinct function that fits the Handler pointer without storing any state.
  // Here self is the receiving component, passed in because the function is static; it hides the
  // member of the same name, which is the animator.
  template <int Slot, auto Apply>
  static void Property(NetworkAnimator& self, const Share::Operation& opt) {
    // Engine() is evaluated before ReceiveProperty is entered, so an operation for an object
    // without an animator throws and its value is not applied.
    self.ReceiveProperty(self.Engine(), Slot, opt, Apply);
  }
  // The same adapter for methods, ending in ReceiveMethod. The template has to match the slot
  // range: Property for 1 to 18, Method from 20 on.
  template <int Slot, auto Run>
  static void Method(NetworkAnimator& self, const Share::Operation& opt) {
    self.ReceiveMethod(self.Engine(), Slot, opt, Run);
  }
  // Static and returned by const reference: the entries are plain pointers bound to no object, so
  // one table can serve every NetworkAnimator. The table must therefore outlive the call that
  // returns it.
  static const std::vector<Handler>& Handlers();

  // NullReferenceException when the object has no animator.
  VentorEngine::Animator& Engine() const;

  // Shared ownership of the engine animator, empty until assigned. A const method makes the
  // pointer const but not the animator behind it, which is how const getters can reach a
  // modifiable Animator. Use Engine() rather than this field, as it adds the null check.
  std::shared_ptr<VentorEngine::Animator> self;
};

}  // namespace Net::BuildComponent
