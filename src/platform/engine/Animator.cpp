/*
 * Records what a caller asks of an animator and answers queries from that record; no state
 * advances with time. Parameters live in one list keyed by the hash of their name, so the
 * overloads taking a name hash it and meet those taking an id in the same entry. Play calls end in
 * StartState and cross-fades in FadeTo, which write the per-layer records that the state,
 * transition and clip-count getters read. Setting a controller empties parameters and layers and
 * reloads the parameter defaults, so values must be set after it.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/engine/Transform.h"
#include "platform/os/Zlib.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {
namespace {

// Callers may pass -1 for "no particular layer"; every negative index is stored under layer 0.
int LayerOf(int layer) { return layer < 0 ? 0 : layer; }

// Negative infinity is the "no time given" argument and becomes 0. Finite values, negative ones
// included, and positive infinity pass unchanged.
float TimeOrZero(float time) { return std::isinf(time) && time < 0 ? 0.0f : time; }

// LastBone is the bound, not a bone, so it throws like a negative value. The bone maps are reached
// only through this check.
int BoneIndex(HumanBodyBones bone) {
  const int index = static_cast<int>(bone);
  if (index < 0 || index >= static_cast<int>(HumanBodyBones::LastBone))
    throw Net::Rt::ArgumentOutOfRangeException("humanBoneId");
  return index;
}

}  // namespace

// The id is the CRC32 of the bytes, case-sensitive, reinterpreted as a signed int, so ids can be
// negative: "123456789" has CRC 0xCBF43926, which gives -873187034.
int Animator::StringToHash(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return static_cast<int>(Net::Os::Zlib::Crc32(std::span(bytes, text.size())));
}

// Properties: each set is journalled, whatever the value.

void Animator::rootPosition(const Vector3& value) {
  log_.Assign("rootPosition", rootPosition_, value);
}
void Animator::rootRotation(const Quaternion& value) {
  log_.Assign("rootRotation", rootRotation_, value);
}
void Animator::applyRootMotion(bool value) {
  log_.Assign("applyRootMotion", applyRootMotion_, value);
}
void Animator::updateMode(AnimatorUpdateMode value) {
  log_.Assign("updateMode", updateMode_, value);
}
void Animator::bodyPosition(const Vector3& value) {
  log_.Assign("bodyPosition", bodyPosition_, value);
}
void Animator::bodyRotation(const Quaternion& value) {
  log_.Assign("bodyRotation", bodyRotation_, value);
}
void Animator::stabilizeFeet(bool value) { log_.Assign("stabilizeFeet", stabilizeFeet_, value); }
void Animator::feetPivotActive(float value) {
  log_.Assign("feetPivotActive", feetPivotActive_, value);
}
void Animator::speed(float value) { log_.Assign("speed", speed_, value); }
void Animator::cullingMode(AnimatorCullingMode value) {
  log_.Assign("cullingMode", cullingMode_, value);
}
void Animator::playbackTime(float value) { log_.Assign("playbackTime", playbackTime_, value); }
void Animator::recorderStartTime(float value) {
  log_.Assign("recorderStartTime", recorderStartTime_, value);
}
void Animator::recorderStopTime(float value) {
  log_.Assign("recorderStopTime", recorderStopTime_, value);
}
void Animator::runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> value) {
  // Must come before the move on the next line, which empties value.
  log_.Set("runtimeAnimatorController", value);
  controller_ = std::move(value);
  // Cleared for every assignment, even of null or of the controller already set: values, curve
  // flags and played states are lost, while IK goals, bones and behaviours stay.
  parameters_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters) {
    // Two parameters with the same hash share one entry: the first gives the type, the last the
    // values.
    Parameter& param = Param(p.nameHash(), p.name, p.type);
    param.f = p.defaultFloat;
    param.i = p.defaultInt;
    param.b = p.defaultBool;
  }
}
void Animator::avatar(std::shared_ptr<Avatar> value) {
  log_.Assign("avatar", avatar_, std::move(value));
}
void Animator::layersAffectMassCenter(bool value) {
  log_.Assign("layersAffectMassCenter", layersAffectMassCenter_, value);
}
void Animator::logWarnings(bool value) { log_.Assign("logWarnings", logWarnings_, value); }
void Animator::fireEvents(bool value) { log_.Assign("fireEvents", fireEvents_, value); }

// Parameters.

Animator::Parameter& Animator::Param(int id, std::string_view paramName,
                                     AnimatorControllerParameterType type) {
  // Finds or adds, so setting an unknown parameter creates it instead of failing. The type counts
  // only when the entry is added: SetBool on a Float entry fills its bool value and leaves both
  // the type and the float value as they were.
  for (auto& p : parameters_)
    if (p.id == id) {
      // An entry first made through its id has no name; the first call that brings one fills it
      // in. A name already there is kept.
      if (p.description.name.empty()) p.description.name = std::string(paramName);
      return p;
    }
  Parameter added;
  added.id = id;
  added.description.name = std::string(paramName);
  added.description.type = type;
  parameters_.push_back(std::move(added));
  return parameters_.back();
}

// The lookup for the getters: unlike Param it never adds an entry, so reading an unknown id
// changes nothing.
const Animator::Parameter* Animator::Find(int id) const {
  for (const auto& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

void Animator::Damp(int id, std::string_view paramName, float value, float dampTime,
                    float deltaTime) {
  Parameter& p = Param(id, paramName, AnimatorControllerParameterType::Float);
  // Moves by the fraction deltaTime / dampTime of the remaining gap. From 0 towards 10 with
  // dampTime 0.5 and deltaTime 0.1, the first call gives 2 and the second 3.6. A negative
  // deltaTime counts as 0 and moves nothing. A dampTime of 0 or less, or a deltaTime that reaches
  // dampTime, jumps to the value, which also keeps the division away from zero.
  if (dampTime > 0 && deltaTime < dampTime)
    p.f += (value - p.f) * (std::max(deltaTime, 0.0f) / dampTime);
  else
    p.f = value;
}

void Animator::SetFloat(std::string_view paramName, float value) {
  log_.Call("SetFloat", paramName, value);
  Param(StringToHash(paramName), paramName, AnimatorControllerParameterType::Float).f = value;
}
void Animator::SetFloat(std::string_view paramName, float value, float dampTime, float deltaTime) {
  log_.Call("SetFloat", paramName, value, dampTime, deltaTime);
  Damp(StringToHash(paramName), paramName, value, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value) {
  log_.Call("SetFloat", id, value);
  // The empty name leaves an existing entry's name alone, and a new entry stays nameless until a
  // call by name reaches it.
  Param(id, {}, AnimatorControllerParameterType::Float).f = value;
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  log_.Call("SetFloat", id, value, dampTime, deltaTime);
  Damp(id, {}, value, dampTime, deltaTime);
}
void Animator::SetBool(std::string_view paramName, bool value) {
  log_.Call("SetBool", paramName, value);
  Param(StringToHash(paramName), paramName, AnimatorControllerParameterType::Bool).b = value;
}
void Animator::SetBool(int id, bool value) {
  log_.Call("SetBool", id, value);
  Param(id, {}, AnimatorControllerParameterType::Bool).b = value;
}
void Animator::SetInteger(std::string_view paramName, int value) {
  log_.Call("SetInteger", paramName, value);
  Param(StringToHash(paramName), paramName, AnimatorControllerParameterType::Int).i = value;
}
void Animator::SetInteger(int id, int value) {
  log_.Call("SetInteger", id, value);
  Param(id, {}, AnimatorControllerParameterType::Int).i = value;
}
void Animator::SetTrigger(std::string_view paramName) {
  log_.Call("SetTrigger", paramName);
  // A trigger is held in the same field as a bool, so GetBool reads it too. Play and CrossFade do
  // not consume it: it stays raised until ResetTrigger, a SetBool to false or a new controller.
  Param(StringToHash(paramName), paramName, AnimatorControllerParameterType::Trigger).b = true;
}
void Animator::SetTrigger(int id) {
  log_.Call("SetTrigger", id);
  Param(id, {}, AnimatorControllerParameterType::Trigger).b = true;
}
void Animator::ResetTrigger(std::string_view paramName) {
  log_.Call("ResetTrigger", paramName);
  // Resetting a trigger that was never set still adds its entry, with the value false.
  Param(StringToHash(paramName), paramName, AnimatorControllerParameterType::Trigger).b = false;
}
void Animator::ResetTrigger(int id) {
  log_.Call("ResetTrigger", id);
  Param(id, {}, AnimatorControllerParameterType::Trigger).b = false;
}

float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id);
  // Reads the float field whatever the entry's type, so an Int parameter set to 5 does not read as
  // 5 here. An unknown id gives 0 without a warning.
  return p ? p->f : 0.0f;
}
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id);
  return p ? p->b : false;
}
int Animator::GetInteger(int id) const {
  const Parameter* p = Find(id);
  return p ? p->i : 0;
}
bool Animator::IsParameterControlledByCurve(int id) const {
  const Parameter* p = Find(id);
  return p ? p->curve : false;
}
void Animator::SetParameterControlledByCurve(int id, bool value) {
  // Not journalled, unlike the value setters. An unknown id is added as a Float.
  Param(id, {}, AnimatorControllerParameterType::Float).curve = value;
}

AnimatorControllerParameter Animator::GetParameter(int index) const {
  // Valid indexes run from 0 to the count minus 1, in the order in which the parameters were first
  // added.
  if (index < 0 || index >= parameterCount())
    throw Net::Rt::IndexOutOfRangeException("Index must be between 0 and " +
                                            std::to_string(parameterCount()));
  const Parameter& p = parameters_[static_cast<std::size_t>(index)];
  AnimatorControllerParameter d = p.description;
  // The copy reports current values in its default fields: a parameter loaded with 1 and then set
  // to 3 comes back with defaultFloat 3. Changing the copy does not reach the animator.
  d.defaultFloat = p.f;
  d.defaultInt = p.i;
  d.defaultBool = p.b;
  return d;
}

// Inverse kinematics and look-at.

std::size_t Animator::IkIndex(AvatarIKGoal goal) {
  // Turns a goal into a slot of ik_, which all goal setters and getters index through here; a
  // value outside 0 to 3 throws before the array is touched.
  const int i = static_cast<int>(goal);
  if (i < 0 || i > 3) throw Net::Rt::ArgumentOutOfRangeException("goal");
  return static_cast<std::size_t>(i);
}
std::size_t Animator::HintIndex(AvatarIKHint hint) {
  // The same guard for the slots of hints_.
  const int i = static_cast<int>(hint);
  if (i < 0 || i > 3) throw Net::Rt::ArgumentOutOfRangeException("hint");
  return static_cast<std::size_t>(i);
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& goalPosition) {
  // The journal line comes before the range check, so a call that throws for a bad goal is still
  // recorded. The other goal and hint setters keep this order.
  log_.Call("SetIKPosition", goal, goalPosition);
  ik_[IkIndex(goal)].position = goalPosition;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& goalRotation) {
  log_.Call("SetIKRotation", goal, goalRotation);
  ik_[IkIndex(goal)].rotation = goalRotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float value) {
  log_.Call("SetIKPositionWeight", goal, value);
  // Kept as given: a weight outside 0 to 1 is neither clamped nor refused.
  ik_[IkIndex(goal)].positionWeight = value;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float value) {
  log_.Call("SetIKRotationWeight", goal, value);
  ik_[IkIndex(goal)].rotationWeight = value;
}
void Animator::SetIKHintPosition(AvatarIKHint hint, const Vector3& hintPosition) {
  log_.Call("SetIKHintPosition", hint, hintPosition);
  hints_[HintIndex(hint)].position = hintPosition;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float value) {
  log_.Call("SetIKHintPositionWeight", hint, value);
  hints_[HintIndex(hint)].weight = value;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return ik_[IkIndex(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return ik_[IkIndex(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  return ik_[IkIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  return ik_[IkIndex(goal)].rotationWeight;
}
Vector3 Animator::GetIKHintPosition(AvatarIKHint hint) const {
  return hints_[HintIndex(hint)].position;
}
float Animator::GetIKHintPositionWeight(AvatarIKHint hint) const {
  return hints_[HintIndex(hint)].weight;
}

void Animator::SetLookAtPosition(const Vector3& lookAtPosition) {
  log_.Call("SetLookAtPosition", lookAtPosition);
  lookAtPosition_ = lookAtPosition;
}
void Animator::SetLookAtWeight(float weight) {
  log_.Call("SetLookAtWeight", weight);
  // The whole set of weights is replaced, not just the first: after a call with five weights, this
  // one puts the other four back to their defaults. The longer overloads do the same for whatever
  // they leave out.
  lookAtWeights_ = {weight};
}
void Animator::SetLookAtWeight(float weight, float bodyWeight) {
  log_.Call("SetLookAtWeight", weight, bodyWeight);
  lookAtWeights_ = {weight, bodyWeight};
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight) {
  log_.Call("SetLookAtWeight", weight, bodyWeight, headWeight);
  lookAtWeights_ = {weight, bodyWeight, headWeight};
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight) {
  log_.Call("SetLookAtWeight", weight, bodyWeight, headWeight, eyesWeight);
  lookAtWeights_ = {weight, bodyWeight, headWeight, eyesWeight};
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  log_.Call("SetLookAtWeight", weight, bodyWeight, headWeight, eyesWeight, clampWeight);
  lookAtWeights_ = {weight, bodyWeight, headWeight, eyesWeight, clampWeight};
}

// Bones.

void Animator::SetBoneLocalRotation(HumanBodyBones humanBoneId, const Quaternion& rotation) {
  log_.Call("SetBoneLocalRotation", humanBoneId, rotation);
  const int bone = BoneIndex(humanBoneId);
  // Recorded whether or not a transform is bound, so boneLocalRotation can answer without one.
  boneRotations_[bone] = rotation;
  // A bone can be bound to null, so finding the entry is not enough; the pointer is tested as
  // well.
  if (auto it = boneTransforms_.find(bone); it != boneTransforms_.end() && it->second)
    it->second->localRotation(rotation);
}
Quaternion Animator::boneLocalRotation(HumanBodyBones humanBoneId) const {
  // Answers with the last rotation set through SetBoneLocalRotation, or identity when there was
  // none. A rotation made directly on the bound transform does not show here.
  auto it = boneRotations_.find(BoneIndex(humanBoneId));
  return it == boneRotations_.end() ? Quaternion::identity : it->second;
}
std::shared_ptr<Transform> Animator::GetBoneTransform(HumanBodyBones humanBoneId) const {
  auto it = boneTransforms_.find(BoneIndex(humanBoneId));
  return it == boneTransforms_.end() ? nullptr : it->second;
}
void Animator::BindBone(HumanBodyBones humanBoneId, std::shared_ptr<Transform> bone) {
  // Replaces an earlier binding and is not journalled. A rotation set before the binding is not
  // applied to the new transform; only later SetBoneLocalRotation calls reach it.
  boneTransforms_[BoneIndex(humanBoneId)] = std::move(bone);
}

void Animator::InterruptMatchTarget() {
  log_.Call("InterruptMatchTarget");
  ++interruptCount_;
}
void Animator::Rebind() {
  log_.Call("Rebind");
  // Only counts the call: parameters, layers and bone bindings keep their contents.
  ++rebindCount_;
}

// States.

void Animator::StartState(int hash, int layer, float time) {
  // Creates the layer's record on first use; layers need no declaration beforehand.
  Layer& l = layers_[LayerOf(layer)];
  // Starting afresh also drops a pending next state and its transition, so a Play cancels an
  // earlier cross-fade on that layer.
  l = Layer{};
  // Callers give a single hash, so both fields hold it, whether it was made from a short name or a
  // full path.
  l.current.fullPathHash = l.current.shortNameHash = hash;
  // A snapshot: changing the animator's speed later does not alter states already recorded.
  l.current.speed = speed_;
  // Without clips a state has no length: a fixed time is kept as given.
  l.current.normalizedTime = TimeOrZero(time);
}

void Animator::FadeTo(int hash, int layer, float duration, float offset, float transitionTime,
                      bool fixedDuration) {
  // The current state is left as it is and the target is only noted as next. After Play of A and
  // CrossFade to B, the current state is still A and the next is B, until another Play resets the
  // layer. A second cross-fade replaces the first.
  Layer& l = layers_[LayerOf(layer)];
  l.next = AnimatorStateInfo{};
  l.next.fullPathHash = l.next.shortNameHash = hash;
  l.next.speed = speed_;
  l.next.normalizedTime = TimeOrZero(offset);
  l.transition = AnimatorTransitionInfo{};
  // The transition carries the hash of its target state, not one of its own.
  l.transition.fullPathHash = hash;
  l.transition.duration = duration;
  l.transition.normalizedTime = transitionTime;
  // Tells the reader how to take duration: seconds when true, as a fraction of the state when
  // false. The number itself is stored unconverted.
  l.transition.hasFixedDuration = fixedDuration;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration,
                                    int layer, float fixedTimeOffset,
                                    float normalizedTransitionTime) {
  log_.Call("CrossFadeInFixedTime", stateName, fixedTransitionDuration, layer, fixedTimeOffset,
            normalizedTransitionTime);
  // Differs from CrossFade only in the journal entry and this last flag.
  FadeTo(StringToHash(stateName), layer, fixedTransitionDuration, fixedTimeOffset,
         normalizedTransitionTime, true);
}
void Animator::CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset, float normalizedTransitionTime) {
  log_.Call("CrossFadeInFixedTime", stateHashName, fixedTransitionDuration, layer, fixedTimeOffset,
            normalizedTransitionTime);
  FadeTo(stateHashName, layer, fixedTransitionDuration, fixedTimeOffset, normalizedTransitionTime,
         true);
}
void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
  log_.Call("CrossFade", stateName, normalizedTransitionDuration, layer, normalizedTimeOffset,
            normalizedTransitionTime);
  // The journal keeps the name as the caller gave it, while the layer record has only its hash.
  FadeTo(StringToHash(stateName), layer, normalizedTransitionDuration, normalizedTimeOffset,
         normalizedTransitionTime, false);
}
void Animator::CrossFade(int stateHashName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
  log_.Call("CrossFade", stateHashName, normalizedTransitionDuration, layer, normalizedTimeOffset,
            normalizedTransitionTime);
  FadeTo(stateHashName, layer, normalizedTransitionDuration, normalizedTimeOffset,
         normalizedTransitionTime, false);
}
void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
  log_.Call("PlayInFixedTime", stateName, layer, fixedTime);
  // The time in seconds lands in normalizedTime unconverted, so PlayInFixedTime at 2 and Play at 2
  // leave equal layer records.
  StartState(StringToHash(stateName), layer, fixedTime);
}
void Animator::PlayInFixedTime(int stateNameHash, int layer, float fixedTime) {
  log_.Call("PlayInFixedTime", stateNameHash, layer, fixedTime);
  StartState(stateNameHash, layer, fixedTime);
}
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  log_.Call("Play", stateName, layer, normalizedTime);
  StartState(StringToHash(stateName), layer, normalizedTime);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  log_.Call("Play", stateNameHash, layer, normalizedTime);
  StartState(stateNameHash, layer, normalizedTime);
}

const Animator::Layer* Animator::FindLayer(int layerIndex) const {
  // The index is not folded as in LayerOf: a state played on layer -1 is found under 0, and asking
  // for -1 finds nothing.
  auto it = layers_.find(layerIndex);
  return it == layers_.end() ? nullptr : &it->second;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  const Layer* l = FindLayer(layerIndex);
  // Returns a copy, or a default record for a layer never used, so callers need no null check.
  return l ? l->current : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  const Layer* l = FindLayer(layerIndex);
  return l ? l->next : AnimatorStateInfo{};
}
AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layerIndex) const {
  const Layer* l = FindLayer(layerIndex);
  return l ? l->transition : AnimatorTransitionInfo{};
}
int Animator::GetCurrentAnimatorClipInfoCount(int layerIndex) const {
  const Layer* l = FindLayer(layerIndex);
  // Each recorded state counts as one clip, and hash 0 stands for no state. A layer that has only
  // been cross-faded has no current clip, just a next one.
  return l && l->current.fullPathHash != 0 ? 1 : 0;
}
int Animator::GetNextAnimatorClipInfoCount(int layerIndex) const {
  const Layer* l = FindLayer(layerIndex);
  return l && l->next.fullPathHash != 0 ? 1 : 0;
}

std::vector<std::shared_ptr<StateMachineBehaviour>> Animator::GetBehaviours(int fullPathHash,
                                                                            int layerIndex) const {
  std::vector<std::shared_ptr<StateMachineBehaviour>> found;
  // Hash and layer must both match exactly; a behaviour added for layer 0 is not found through -1.
  // No match gives an empty list.
  auto [from, to] = behaviours_.equal_range({fullPathHash, layerIndex});
  for (auto it = from; it != to; ++it) found.push_back(it->second);
  return found;
}
void Animator::AddBehaviour(int fullPathHash, int layerIndex,
                            std::shared_ptr<StateMachineBehaviour> behaviour) {
  // Shares ownership of the behaviour and is not journalled. The entry outlasts a change of
  // controller.
  behaviours_.emplace(std::pair{fullPathHash, layerIndex}, std::move(behaviour));
}

}  // namespace VentorEngine
