/*
 * Does for the animator what NetworkAnimation does for the older animation component, with 18
 * property slots and a much longer list of methods. Setters go through SetProperty with an Apply
 * function, which writes the animator; methods go through CallMethod with only a slot and
 * arguments, and the Run function of the same number replays them on receipt. The slot number is
 * the one link between the sending method, the table in Handlers and the Run function, so a change
 * to one has to be made in all three. Awake must come first, because it fetches the animator and
 * caches its starting values.
 */
#include "components/NetworkAnimator.h"

#include "platform/engine/GameObject.h"
#include "platform/runtime/Exceptions.h"

namespace Net::BuildComponent {

namespace {

using VentorEngine::Animator;
using Vector3 = VentorEngine::Vector3;
using Quaternion = VentorEngine::Quaternion;
using VentorEngine::AvatarIKGoal;
using VentorEngine::AvatarIKHint;
using VentorEngine::HumanBodyBones;

// What a property slot does to the animator.
void Apply1(Animator& e, const Vector3& v) { e.rootPosition(v); }
// For each slot the value type here is also the type read in Awake, taken by the setter and read
// again by the auto check. Changing the type of a property means changing it in all of those
// places together.
void Apply2(Animator& e, const Quaternion& v) { e.rootRotation(v); }
void Apply3(Animator& e, const bool& v) { e.applyRootMotion(v); }
void Apply4(Animator& e, const VentorEngine::AnimatorUpdateMode& v) { e.updateMode(v); }
void Apply5(Animator& e, const Vector3& v) { e.bodyPosition(v); }
void Apply6(Animator& e, const Quaternion& v) { e.bodyRotation(v); }
void Apply7(Animator& e, const bool& v) { e.stabilizeFeet(v); }
// Slot 8 carries a float although its name reads like a switch; slot 7 just above is a real bool.
// Passing true to the setter would compile and send 1.0.
void Apply8(Animator& e, const float& v) { e.feetPivotActive(v); }
void Apply9(Animator& e, const float& v) { e.speed(v); }
void Apply10(Animator& e, const VentorEngine::AnimatorCullingMode& v) { e.cullingMode(v); }
void Apply11(Animator& e, const float& v) { e.playbackTime(v); }
void Apply12(Animator& e, const float& v) { e.recorderStartTime(v); }
void Apply13(Animator& e, const float& v) { e.recorderStopTime(v); }
// No null test is made here. On the local side it has already happened: the setter throws on an
// empty pointer and the auto check skips one. The same holds for the avatar in slot 15.
void Apply14(Animator& e, const std::shared_ptr<VentorEngine::RuntimeAnimatorController>& v) {
  e.runtimeAnimatorController(v);
}
void Apply15(Animator& e, const std::shared_ptr<VentorEngine::Avatar>& v) { e.avatar(v); }
void Apply16(Animator& e, const bool& v) { e.layersAffectMassCenter(v); }
void Apply17(Animator& e, const bool& v) { e.logWarnings(v); }
void Apply18(Animator& e, const bool& v) { e.fireEvents(v); }

// What a method slot does to the animator: the overload with exactly the
// slot's parameters.
void Run20(Animator& e, const std::string& paramName, const float& value) {
  e.SetFloat(paramName, value);
}
// The time step travels as an argument, so the receiver damps with the sender's deltaTime and not
// with its own frame time.
void Run23(Animator& e, const std::string& paramName, const float& value, const float& dampTime,
           const float& deltaTime) {
  e.SetFloat(paramName, value, dampTime, deltaTime);
}
// The forms by name and by id need separate slots, because the first argument is a string in one
// and an int in the other. The id is passed on as received; nothing here turns a name into an id
// or back.
void Run28(Animator& e, const int& id, const float& value) { e.SetFloat(id, value); }
void Run31(Animator& e, const int& id, const float& value, const float& dampTime,
           const float& deltaTime) {
  e.SetFloat(id, value, dampTime, deltaTime);
}
void Run36(Animator& e, const std::string& paramName, const bool& value) {
  e.SetBool(paramName, value);
}
// Bool and integer parameters have slots of their own for the same reason: the slot alone fixes
// the argument types, so an id with a bool (39) and an id with an int (45) must not share one.
void Run39(Animator& e, const int& id, const bool& value) { e.SetBool(id, value); }
void Run42(Animator& e, const std::string& paramName, const int& value) {
  e.SetInteger(paramName, value);
}
void Run45(Animator& e, const int& id, const int& value) { e.SetInteger(id, value); }
void Run48(Animator& e, const std::string& paramName) { e.SetTrigger(paramName); }
void Run50(Animator& e, const int& id) { e.SetTrigger(id); }
void Run52(Animator& e, const std::string& paramName) { e.ResetTrigger(paramName); }
void Run54(Animator& e, const int& id) { e.ResetTrigger(id); }
// Goal position, goal rotation and their two weights are four separate operations. Each call
// changes one of them, so a caller who wants a position to take effect with a given weight sends
// both slot 56 and slot 62.
void Run56(Animator& e, const AvatarIKGoal& goal, const Vector3& goalPosition) {
  e.SetIKPosition(goal, goalPosition);
}
void Run59(Animator& e, const AvatarIKGoal& goal, const Quaternion& goalRotation) {
  e.SetIKRotation(goal, goalRotation);
}
void Run62(Animator& e, const AvatarIKGoal& goal, const float& value) {
  e.SetIKPositionWeight(goal, value);
}
void Run65(Animator& e, const AvatarIKGoal& goal, const float& value) {
  e.SetIKRotationWeight(goal, value);
}
void Run68(Animator& e, const AvatarIKHint& hint, const Vector3& hintPosition) {
  e.SetIKHintPosition(hint, hintPosition);
}
void Run71(Animator& e, const AvatarIKHint& hint, const float& value) {
  e.SetIKHintPositionWeight(hint, value);
}
void Run74(Animator& e, const Vector3& lookAtPosition) { e.SetLookAtPosition(lookAtPosition); }
// The five look-at forms are kept apart instead of filling in missing weights here. Each calls the
// engine overload with just the weights that were given, so the values for the others remain the
// engine's choice.
void Run76(Animator& e, const float& weight) { e.SetLookAtWeight(weight); }
void Run78(Animator& e, const float& weight, const float& bodyWeight) {
  e.SetLookAtWeight(weight, bodyWeight);
}
void Run81(Animator& e, const float& weight, const float& bodyWeight, const float& headWeight) {
  e.SetLookAtWeight(weight, bodyWeight, headWeight);
}
void Run85(Animator& e, const float& weight, const float& bodyWeight, const float& headWeight,
           const float& eyesWeight) {
  e.SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight);
}
void Run90(Animator& e, const float& weight, const float& bodyWeight, const float& headWeight,
           const float& eyesWeight, const float& clampWeight) {
  e.SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
}
void Run96(Animator& e, const HumanBodyBones& humanBoneId, const Quaternion& rotation) {
  e.SetBoneLocalRotation(humanBoneId, rotation);
}
// The one method without arguments between the two ends of the list: it takes slot 99 alone, and
// the next method follows directly at 100.
void Run99(Animator& e) { e.InterruptMatchTarget(); }
void Run100(Animator& e, const std::string& stateName, const float& fixedTransitionDuration) {
  e.CrossFadeInFixedTime(stateName, fixedTransitionDuration);
}
void Run103(Animator& e, const std::string& stateName, const float& fixedTransitionDuration,
            const int& layer) {
  e.CrossFadeInFixedTime(stateName, fixedTransitionDuration, layer);
}
void Run107(Animator& e, const std::string& stateName, const float& fixedTransitionDuration,
            const int& layer, const float& fixedTimeOffset) {
  e.CrossFadeInFixedTime(stateName, fixedTransitionDuration, layer, fixedTimeOffset);
}
// The longest form, with five arguments, exists only for a state given by name. The forms by hash
// below stop at four arguments, so a hash caller cannot pass normalizedTransitionTime through
// these slots.
void Run112(Animator& e, const std::string& stateName, const float& fixedTransitionDuration,
            const int& layer, const float& fixedTimeOffset, const float& normalizedTransitionTime) {
  e.CrossFadeInFixedTime(stateName, fixedTransitionDuration, layer, fixedTimeOffset,
                         normalizedTransitionTime);
}
// From here the order of the numbers no longer follows the number of parameters: by hash, the form
// with four arguments comes first (118), then three (123), then two (127). Look a slot up by its
// signature, not by its place in a series.
void Run118(Animator& e, const int& stateHashName, const float& fixedTransitionDuration,
            const int& layer, const float& fixedTimeOffset) {
  e.CrossFadeInFixedTime(stateHashName, fixedTransitionDuration, layer, fixedTimeOffset);
}
void Run123(Animator& e, const int& stateHashName, const float& fixedTransitionDuration,
            const int& layer) {
  e.CrossFadeInFixedTime(stateHashName, fixedTransitionDuration, layer);
}
void Run127(Animator& e, const int& stateHashName, const float& fixedTransitionDuration) {
  e.CrossFadeInFixedTime(stateHashName, fixedTransitionDuration);
}
// The same mixture for CrossFade by name: 130 takes four arguments, 135 three, 139 two and 142
// five. The two cross-fade families differ in their time arguments, fixed in one and normalized in
// the other, so equal argument types do not make their slots interchangeable.
void Run130(Animator& e, const std::string& stateName, const float& normalizedTransitionDuration,
            const int& layer, const float& normalizedTimeOffset) {
  e.CrossFade(stateName, normalizedTransitionDuration, layer, normalizedTimeOffset);
}
void Run135(Animator& e, const std::string& stateName, const float& normalizedTransitionDuration,
            const int& layer) {
  e.CrossFade(stateName, normalizedTransitionDuration, layer);
}
void Run139(Animator& e, const std::string& stateName, const float& normalizedTransitionDuration) {
  e.CrossFade(stateName, normalizedTransitionDuration);
}
void Run142(Animator& e, const std::string& stateName, const float& normalizedTransitionDuration,
            const int& layer, const float& normalizedTimeOffset,
            const float& normalizedTransitionTime) {
  e.CrossFade(stateName, normalizedTransitionDuration, layer, normalizedTimeOffset,
              normalizedTransitionTime);
}
void Run148(Animator& e, const int& stateHashName, const float& normalizedTransitionDuration,
            const int& layer, const float& normalizedTimeOffset) {
  e.CrossFade(stateHashName, normalizedTransitionDuration, layer, normalizedTimeOffset);
}
void Run153(Animator& e, const int& stateHashName, const float& normalizedTransitionDuration,
            const int& layer) {
  e.CrossFade(stateHashName, normalizedTransitionDuration, layer);
}
void Run157(Animator& e, const int& stateHashName, const float& normalizedTransitionDuration) {
  e.CrossFade(stateHashName, normalizedTransitionDuration);
}
void Run160(Animator& e, const std::string& stateName, const int& layer) {
  e.PlayInFixedTime(stateName, layer);
}
void Run163(Animator& e, const std::string& stateName) { e.PlayInFixedTime(stateName); }
// The third argument is a fixed time here and a normalized time in slot 179. Both are floats after
// a name and a layer, so a mix-up of the two slots would go unnoticed by the compiler.
void Run165(Animator& e, const std::string& stateName, const int& layer, const float& fixedTime) {
  e.PlayInFixedTime(stateName, layer, fixedTime);
}
void Run169(Animator& e, const int& stateNameHash, const int& layer) {
  e.PlayInFixedTime(stateNameHash, layer);
}
void Run172(Animator& e, const int& stateNameHash) { e.PlayInFixedTime(stateNameHash); }
void Run174(Animator& e, const std::string& stateName, const int& layer) {
  e.Play(stateName, layer);
}
void Run177(Animator& e, const std::string& stateName) { e.Play(stateName); }
void Run179(Animator& e, const std::string& stateName, const int& layer,
            const float& normalizedTime) {
  e.Play(stateName, layer, normalizedTime);
}
// By hash there is no form with a start time, neither here nor for PlayInFixedTime; a caller who
// needs one has to use the state's name.
void Run183(Animator& e, const int& stateNameHash, const int& layer) {
  e.Play(stateNameHash, layer);
}
void Run186(Animator& e, const int& stateNameHash) { e.Play(stateNameHash); }
void Run188(Animator& e) { e.Rebind(); }

}  // namespace

void NetworkAnimator::Awake() {
  // If the object has no animator, self stays null and the method ends quietly. The failure then
  // appears in Engine, when a setter or the auto check first needs the animator.
  self = GetComponent<Animator>();
  if (!self) return;
  const Animator& e = *self;
  // Reads through a const reference, so that only the getters can be called in this block. The
  // order has no effect on the values, but each number must be the slot of the setter that writes
  // the same property.
  CacheProperty(1, e.rootPosition());
  CacheProperty(2, e.rootRotation());
  CacheProperty(3, e.applyRootMotion());
  CacheProperty(4, e.updateMode());
  CacheProperty(5, e.bodyPosition());
  CacheProperty(6, e.bodyRotation());
  CacheProperty(7, e.stabilizeFeet());
  CacheProperty(8, e.feetPivotActive());
  CacheProperty(9, e.speed());
  CacheProperty(10, e.cullingMode());
  CacheProperty(11, e.playbackTime());
  CacheProperty(12, e.recorderStartTime());
  CacheProperty(13, e.recorderStopTime());
  // Controller and avatar go to the cache as they are found, empty or not. The refusal of empty
  // pointers applies to the setters, not to this first reading.
  CacheProperty(14, e.runtimeAnimatorController());
  CacheProperty(15, e.avatar());
  CacheProperty(16, e.layersAffectMassCenter());
  CacheProperty(17, e.logWarnings());
  CacheProperty(18, e.fireEvents());
}

Animator& NetworkAnimator::Engine() const {
  // A null self means that Awake found no animator or has not run yet. Throwing here gives the
  // setters one common check, so none of them has to test the pointer itself.
  if (!self) throw Rt::NullReferenceException("no animator on the object");
  return *self;
}

void NetworkAnimator::rootPosition(const Vector3& value) {
  // Engine is evaluated while the arguments are prepared, so without an animator the exception
  // leaves before SetProperty has done anything. The other setters rely on the same order.
  SetProperty(Engine(), 1, value, &Apply1);
}

void NetworkAnimator::rootRotation(const Quaternion& value) {
  SetProperty(Engine(), 2, value, &Apply2);
}

void NetworkAnimator::applyRootMotion(bool value) { SetProperty(Engine(), 3, value, &Apply3); }

void NetworkAnimator::updateMode(VentorEngine::AnimatorUpdateMode value) {
  SetProperty(Engine(), 4, value, &Apply4);
}

void NetworkAnimator::bodyPosition(const Vector3& value) {
  SetProperty(Engine(), 5, value, &Apply5);
}

void NetworkAnimator::bodyRotation(const Quaternion& value) {
  SetProperty(Engine(), 6, value, &Apply6);
}

void NetworkAnimator::stabilizeFeet(bool value) { SetProperty(Engine(), 7, value, &Apply7); }

void NetworkAnimator::feetPivotActive(float value) { SetProperty(Engine(), 8, value, &Apply8); }

void NetworkAnimator::speed(float value) { SetProperty(Engine(), 9, value, &Apply9); }

void NetworkAnimator::cullingMode(VentorEngine::AnimatorCullingMode value) {
  SetProperty(Engine(), 10, value, &Apply10);
}

void NetworkAnimator::playbackTime(float value) { SetProperty(Engine(), 11, value, &Apply11); }

void NetworkAnimator::recorderStartTime(float value) { SetProperty(Engine(), 12, value, &Apply12); }

void NetworkAnimator::recorderStopTime(float value) { SetProperty(Engine(), 13, value, &Apply13); }

void NetworkAnimator::runtimeAnimatorController(
    std::shared_ptr<VentorEngine::RuntimeAnimatorController> value) {
  // Comes before Engine on purpose of order: a null controller is named in the exception even when
  // the animator is missing too. The avatar setter does the same.
  if (!value) throw Rt::NullReferenceException("runtimeAnimatorController");
  SetProperty(Engine(), 14, value, &Apply14);
}

void NetworkAnimator::avatar(std::shared_ptr<VentorEngine::Avatar> value) {
  if (!value) throw Rt::NullReferenceException("avatar");
  SetProperty(Engine(), 15, value, &Apply15);
}

void NetworkAnimator::layersAffectMassCenter(bool value) {
  SetProperty(Engine(), 16, value, &Apply16);
}

void NetworkAnimator::logWarnings(bool value) { SetProperty(Engine(), 17, value, &Apply17); }

void NetworkAnimator::fireEvents(bool value) { SetProperty(Engine(), 18, value, &Apply18); }

void NetworkAnimator::SetFloat(const std::string& paramName, float value, CallOptions options) {
  // The options come last in the public method but second in CallMethod; what follows them is the
  // payload, in the order of Run20's parameters. No animator is needed here, so the call does not
  // fail on an object without one.
  CallMethod(20, options, paramName, value);
}
void NetworkAnimator::SetFloat(const std::string& paramName, float value, float dampTime,
                               float deltaTime, CallOptions options) {
  // An example of the numbering: four arguments after slot 23 take 24 to 27, so the next method is
  // 28. A new parameter would therefore shift the numbers of everything after it.
  CallMethod(23, options, paramName, value, dampTime, deltaTime);
}
void NetworkAnimator::SetFloat(int id, float value, CallOptions options) {
  CallMethod(28, options, id, value);
}
void NetworkAnimator::SetFloat(int id, float value, float dampTime, float deltaTime,
                               CallOptions options) {
  CallMethod(31, options, id, value, dampTime, deltaTime);
}
void NetworkAnimator::SetBool(const std::string& paramName, bool value, CallOptions options) {
  CallMethod(36, options, paramName, value);
}
// Shares its shape with SetInteger by id, and C++ converts between bool and int silently. The
// separate names keep the two apart; slot 39 has to stay with the bool form.
void NetworkAnimator::SetBool(int id, bool value, CallOptions options) {
  CallMethod(39, options, id, value);
}
void NetworkAnimator::SetInteger(const std::string& paramName, int value, CallOptions options) {
  CallMethod(42, options, paramName, value);
}
void NetworkAnimator::SetInteger(int id, int value, CallOptions options) {
  CallMethod(45, options, id, value);
}
void NetworkAnimator::SetTrigger(const std::string& paramName, CallOptions options) {
  CallMethod(48, options, paramName);
}
// Same method name as the form above, but an int argument selects slot 50 instead of 48.
// ResetTrigger is split in the same way into 52 and 54.
void NetworkAnimator::SetTrigger(int id, CallOptions options) { CallMethod(50, options, id); }
void NetworkAnimator::ResetTrigger(const std::string& paramName, CallOptions options) {
  CallMethod(52, options, paramName);
}
void NetworkAnimator::ResetTrigger(int id, CallOptions options) { CallMethod(54, options, id); }
// Goal and hint are different enumerations, so a goal cannot be passed to the hint methods by
// mistake. Position and rotation calls leave the weights alone; those have their own methods
// below.
void NetworkAnimator::SetIKPosition(AvatarIKGoal goal, const Vector3& goalPosition,
                                    CallOptions options) {
  CallMethod(56, options, goal, goalPosition);
}
void NetworkAnimator::SetIKRotation(AvatarIKGoal goal, const Quaternion& goalRotation,
                                    CallOptions options) {
  CallMethod(59, options, goal, goalRotation);
}
void NetworkAnimator::SetIKPositionWeight(AvatarIKGoal goal, float value, CallOptions options) {
  CallMethod(62, options, goal, value);
}
void NetworkAnimator::SetIKRotationWeight(AvatarIKGoal goal, float value, CallOptions options) {
  CallMethod(65, options, goal, value);
}
void NetworkAnimator::SetIKHintPosition(AvatarIKHint hint, const Vector3& hintPosition,
                                        CallOptions options) {
  CallMethod(68, options, hint, hintPosition);
}
void NetworkAnimator::SetIKHintPositionWeight(AvatarIKHint hint, float value, CallOptions options) {
  CallMethod(71, options, hint, value);
}
void NetworkAnimator::SetLookAtPosition(const Vector3& lookAtPosition, CallOptions options) {
  CallMethod(74, options, lookAtPosition);
}
// The number of weights selects the slot: one gives 76, two 78, three 81, four 85 and five 90. The
// weights are consecutive floats, so their order must be kept the same here and in the Run
// functions; a swap would compile.
void NetworkAnimator::SetLookAtWeight(float weight, CallOptions options) {
  CallMethod(76, options, weight);
}
void NetworkAnimator::SetLookAtWeight(float weight, float bodyWeight, CallOptions options) {
  CallMethod(78, options, weight, bodyWeight);
}
void NetworkAnimator::SetLookAtWeight(float weight, float bodyWeight, float headWeight,
                                      CallOptions options) {
  CallMethod(81, options, weight, bodyWeight, headWeight);
}
void NetworkAnimator::SetLookAtWeight(float weight, float bodyWeight, float headWeight,
                                      float eyesWeight, CallOptions options) {
  CallMethod(85, options, weight, bodyWeight, headWeight, eyesWeight);
}
void NetworkAnimator::SetLookAtWeight(float weight, float bodyWeight, float headWeight,
                                      float eyesWeight, float clampWeight, CallOptions options) {
  // Five arguments after slot 90 take 91 to 95, which puts SetBoneLocalRotation at 96.
  CallMethod(90, options, weight, bodyWeight, headWeight, eyesWeight, clampWeight);
}
void NetworkAnimator::SetBoneLocalRotation(HumanBodyBones humanBoneId, const Quaternion& rotation,
                                           CallOptions options) {
  CallMethod(96, options, humanBoneId, rotation);
}
void NetworkAnimator::InterruptMatchTarget(CallOptions options) { CallMethod(99, options); }
void NetworkAnimator::CrossFadeInFixedTime(const std::string& stateName,
                                           float fixedTransitionDuration, CallOptions options) {
  CallMethod(100, options, stateName, fixedTransitionDuration);
}
void NetworkAnimator::CrossFadeInFixedTime(const std::string& stateName,
                                           float fixedTransitionDuration, int layer,
                                           CallOptions options) {
  // The layer is an int between floats, and C++ converts either to the other without an error. The
  // order of the payload therefore has to be compared by eye with Run103, and likewise for the
  // longer forms.
  CallMethod(103, options, stateName, fixedTransitionDuration, layer);
}
void NetworkAnimator::CrossFadeInFixedTime(const std::string& stateName,
                                           float fixedTransitionDuration, int layer,
                                           float fixedTimeOffset, CallOptions options) {
  CallMethod(107, options, stateName, fixedTransitionDuration, layer, fixedTimeOffset);
}
void NetworkAnimator::CrossFadeInFixedTime(const std::string& stateName,
                                           float fixedTransitionDuration, int layer,
                                           float fixedTimeOffset, float normalizedTransitionTime,
                                           CallOptions options) {
  CallMethod(112, options, stateName, fixedTransitionDuration, layer, fixedTimeOffset,
             normalizedTransitionTime);
}
void NetworkAnimator::CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration,
                                           int layer, float fixedTimeOffset, CallOptions options) {
  // The first argument is the hash as an int, so this cannot reuse slot 107, which has the same
  // remaining parameters but starts with a string.
  CallMethod(118, options, stateHashName, fixedTransitionDuration, layer, fixedTimeOffset);
}
void NetworkAnimator::CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration,
                                           int layer, CallOptions options) {
  CallMethod(123, options, stateHashName, fixedTransitionDuration, layer);
}
void NetworkAnimator::CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration,
                                           CallOptions options) {
  CallMethod(127, options, stateHashName, fixedTransitionDuration);
}
void NetworkAnimator::CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                                int layer, float normalizedTimeOffset, CallOptions options) {
  // Slot 130 is the form with four arguments; the five-argument one is further down at 142.
  // Extending this call by normalizedTransitionTime under the same number would no longer match
  // Run130.
  CallMethod(130, options, stateName, normalizedTransitionDuration, layer, normalizedTimeOffset);
}
void NetworkAnimator::CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                                int layer, CallOptions options) {
  CallMethod(135, options, stateName, normalizedTransitionDuration, layer);
}
void NetworkAnimator::CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                                CallOptions options) {
  CallMethod(139, options, stateName, normalizedTransitionDuration);
}
void NetworkAnimator::CrossFade(const std::string& stateName, float normalizedTransitionDuration,
                                int layer, float normalizedTimeOffset,
                                float normalizedTransitionTime, CallOptions options) {
  CallMethod(142, options, stateName, normalizedTransitionDuration, layer, normalizedTimeOffset,
             normalizedTransitionTime);
}
void NetworkAnimator::CrossFade(int stateHashName, float normalizedTransitionDuration, int layer,
                                float normalizedTimeOffset, CallOptions options) {
  // Hash counterpart of slot 130, with the same arguments after the first.
  CallMethod(148, options, stateHashName, normalizedTransitionDuration, layer,
             normalizedTimeOffset);
}
void NetworkAnimator::CrossFade(int stateHashName, float normalizedTransitionDuration, int layer,
                                CallOptions options) {
  CallMethod(153, options, stateHashName, normalizedTransitionDuration, layer);
}
void NetworkAnimator::CrossFade(int stateHashName, float normalizedTransitionDuration,
                                CallOptions options) {
  CallMethod(157, options, stateHashName, normalizedTransitionDuration);
}
void NetworkAnimator::PlayInFixedTime(const std::string& stateName, int layer,
                                      CallOptions options) {
  CallMethod(160, options, stateName, layer);
}
void NetworkAnimator::PlayInFixedTime(const std::string& stateName, CallOptions options) {
  CallMethod(163, options, stateName);
}
void NetworkAnimator::PlayInFixedTime(const std::string& stateName, int layer, float fixedTime,
                                      CallOptions options) {
  // Slots 160, 163 and 165 are the forms with layer, without layer and with layer and time. A
  // missing layer is not replaced by a number here; the shorter engine overload decides.
  CallMethod(165, options, stateName, layer, fixedTime);
}
void NetworkAnimator::PlayInFixedTime(int stateNameHash, int layer, CallOptions options) {
  CallMethod(169, options, stateNameHash, layer);
}
void NetworkAnimator::PlayInFixedTime(int stateNameHash, CallOptions options) {
  CallMethod(172, options, stateNameHash);
}
void NetworkAnimator::Play(const std::string& stateName, int layer, CallOptions options) {
  CallMethod(174, options, stateName, layer);
}
void NetworkAnimator::Play(const std::string& stateName, CallOptions options) {
  CallMethod(177, options, stateName);
}
void NetworkAnimator::Play(const std::string& stateName, int layer, float normalizedTime,
                           CallOptions options) {
  CallMethod(179, options, stateName, layer, normalizedTime);
}
void NetworkAnimator::Play(int stateNameHash, int layer, CallOptions options) {
  // A hash and a layer are both ints, so swapping them compiles. The hash comes first here, in the
  // payload and in Run183.
  CallMethod(183, options, stateNameHash, layer);
}
void NetworkAnimator::Play(int stateNameHash, CallOptions options) {
  CallMethod(186, options, stateNameHash);
}
void NetworkAnimator::Rebind(CallOptions options) { CallMethod(188, options); }

const std::vector<NetworkAnimator::Handler>& NetworkAnimator::Handlers() {
  // Slot 19 and the argument slots stay empty.
  static const std::vector<Handler> handlers = [] {
    // All entries start as null, so a slot without a handler is simply ignored on receipt. The
    // table is built on the first call and then shared by all animators; it holds function
    // pointers, and the instance is passed at the call.
    std::vector<Handler> table(kSlots, nullptr);
    table[1] = &Property<1, &Apply1>;
    table[2] = &Property<2, &Apply2>;
    table[3] = &Property<3, &Apply3>;
    table[4] = &Property<4, &Apply4>;
    table[5] = &Property<5, &Apply5>;
    table[6] = &Property<6, &Apply6>;
    table[7] = &Property<7, &Apply7>;
    table[8] = &Property<8, &Apply8>;
    table[9] = &Property<9, &Apply9>;
    table[10] = &Property<10, &Apply10>;
    table[11] = &Property<11, &Apply11>;
    table[12] = &Property<12, &Apply12>;
    table[13] = &Property<13, &Apply13>;
    table[14] = &Property<14, &Apply14>;
    table[15] = &Property<15, &Apply15>;
    table[16] = &Property<16, &Apply16>;
    table[17] = &Property<17, &Apply17>;
    table[18] = &Property<18, &Apply18>;
    // Methods begin at 20. In each row the index, the template number and the Run function must
    // name the same slot; a row with the right function under a wrong index would compile and
    // replay the wrong call.
    table[20] = &Method<20, &Run20>;
    table[23] = &Method<23, &Run23>;
    table[28] = &Method<28, &Run28>;
    table[31] = &Method<31, &Run31>;
    table[36] = &Method<36, &Run36>;
    table[39] = &Method<39, &Run39>;
    table[42] = &Method<42, &Run42>;
    table[45] = &Method<45, &Run45>;
    table[48] = &Method<48, &Run48>;
    table[50] = &Method<50, &Run50>;
    table[52] = &Method<52, &Run52>;
    table[54] = &Method<54, &Run54>;
    table[56] = &Method<56, &Run56>;
    table[59] = &Method<59, &Run59>;
    table[62] = &Method<62, &Run62>;
    table[65] = &Method<65, &Run65>;
    table[68] = &Method<68, &Run68>;
    table[71] = &Method<71, &Run71>;
    table[74] = &Method<74, &Run74>;
    table[76] = &Method<76, &Run76>;
    table[78] = &Method<78, &Run78>;
    table[81] = &Method<81, &Run81>;
    table[85] = &Method<85, &Run85>;
    table[90] = &Method<90, &Run90>;
    table[96] = &Method<96, &Run96>;
    // Neighbouring rows such as 99 and 100 are correct: the first method has no arguments and so
    // leaves no gap. Elsewhere the gap equals the number of arguments, as with 112 and 118.
    table[99] = &Method<99, &Run99>;
    table[100] = &Method<100, &Run100>;
    table[103] = &Method<103, &Run103>;
    table[107] = &Method<107, &Run107>;
    table[112] = &Method<112, &Run112>;
    table[118] = &Method<118, &Run118>;
    table[123] = &Method<123, &Run123>;
    table[127] = &Method<127, &Run127>;
    table[130] = &Method<130, &Run130>;
    table[135] = &Method<135, &Run135>;
    table[139] = &Method<139, &Run139>;
    table[142] = &Method<142, &Run142>;
    table[148] = &Method<148, &Run148>;
    table[153] = &Method<153, &Run153>;
    table[157] = &Method<157, &Run157>;
    table[160] = &Method<160, &Run160>;
    table[163] = &Method<163, &Run163>;
    table[165] = &Method<165, &Run165>;
    table[169] = &Method<169, &Run169>;
    table[172] = &Method<172, &Run172>;
    table[174] = &Method<174, &Run174>;
    table[177] = &Method<177, &Run177>;
    table[179] = &Method<179, &Run179>;
    table[183] = &Method<183, &Run183>;
    table[186] = &Method<186, &Run186>;
    // The highest slot in use, so kSlots has to be at least 189 for this write to stay inside the
    // table.
    table[188] = &Method<188, &Run188>;
    return table;
  }();
  return handlers;
}

void NetworkAnimator::OnNetworkOperationHandler(const Share::Operation& opt) {
  const auto& table = Handlers();
  // The slot number comes from the received operation, so it is checked against both ends before
  // it is used as an index. The negative test has to stand first, because the cast would make a
  // large positive number of it.
  if (opt.index2 < 0 || static_cast<std::size_t>(opt.index2) >= table.size()) return;
  // Slot 21, an argument slot, passes the range check but holds null and is dropped without a
  // message. For slot 20 the handler runs with this instance and the whole operation.
  if (Handler handler = table[static_cast<std::size_t>(opt.index2)]) handler(*this, opt);
}

// An empty controller or avatar is left alone: the setter refuses it.
void NetworkAnimator::OnPropertyAutoCheck() {
  if (!autoCheck) return;
  // Fetched once and used for both reading and writing below. With autoCheck off the method has
  // already returned, so a missing animator does no harm then; with it on, the exception is thrown
  // before any property is handled.
  Animator& e = Engine();
  // Each line reads the live value and passes it to SetProperty with the slot and Apply function
  // of the public setter. This brings in changes that were made on the animator itself and not
  // through this class.
  SetProperty(e, 1, e.rootPosition(), &Apply1);
  SetProperty(e, 2, e.rootRotation(), &Apply2);
  SetProperty(e, 3, e.applyRootMotion(), &Apply3);
  SetProperty(e, 4, e.updateMode(), &Apply4);
  SetProperty(e, 5, e.bodyPosition(), &Apply5);
  SetProperty(e, 6, e.bodyRotation(), &Apply6);
  SetProperty(e, 7, e.stabilizeFeet(), &Apply7);
  SetProperty(e, 8, e.feetPivotActive(), &Apply8);
  SetProperty(e, 9, e.speed(), &Apply9);
  SetProperty(e, 10, e.cullingMode(), &Apply10);
  SetProperty(e, 11, e.playbackTime(), &Apply11);
  SetProperty(e, 12, e.recorderStartTime(), &Apply12);
  SetProperty(e, 13, e.recorderStopTime(), &Apply13);
  // Tested here instead of calling the public setter, whose exception on an empty pointer would
  // end the check and leave slots 15 to 18 unhandled.
  if (auto v = e.runtimeAnimatorController()) SetProperty(e, 14, v, &Apply14);
  if (auto v = e.avatar()) SetProperty(e, 15, v, &Apply15);
  SetProperty(e, 16, e.layersAffectMassCenter(), &Apply16);
  SetProperty(e, 17, e.logWarnings(), &Apply17);
  SetProperty(e, 18, e.fireEvents(), &Apply18);
}

}  // namespace Net::BuildComponent
