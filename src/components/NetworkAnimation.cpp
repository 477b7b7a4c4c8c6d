/*
 * Routes changes to an animation component through numbered slots, so that a local call and a
 * received operation end in the same small function. A setter passes its value and an Apply
 * function to SetProperty; a method passes only its slot and arguments to CallMethod, and the
 * matching Run function touches the component when the operation arrives.
 * OnNetworkOperationHandler finds that function through the table built in Handlers. Awake has to
 * run first, since it fetches the component the rest depends on and hands its starting values to
 * the property cache.
 */
#include "components/NetworkAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/runtime/Exceptions.h"

namespace Net::BuildComponent {

namespace {

using VentorEngine::Animation;
using VentorEngine::PlayMode;
using VentorEngine::QueueMode;

// What a property slot does to the component.
void Apply1(Animation& e, const std::shared_ptr<VentorEngine::AnimationClip>& v) { e.clip(v); }
// These are plain functions, not lambdas with state, because Handlers uses their addresses as
// template arguments. The same address is also passed by the setter and by the auto check, so the
// ways to write a property cannot drift apart.
void Apply2(Animation& e, const bool& v) { e.playAutomatically(v); }
void Apply3(Animation& e, const VentorEngine::WrapMode& v) { e.wrapMode(v); }
void Apply4(Animation& e, const bool& v) { e.animatePhysics(v); }
void Apply5(Animation& e, const VentorEngine::AnimationCullingType& v) { e.cullingType(v); }

// What a method slot does to the component (results are not used).
void Run6(Animation& e, const std::string& stateName) { e.Stop(stateName); }
// Slot numbers jump because a method takes one slot for itself and one for each argument. Rewind
// is 8 with its argument at 9, so the next method is 10; Play without arguments takes just that
// one, and the next is 11.
void Run8(Animation& e, const std::string& stateName) { e.Rewind(stateName); }
void Run10(Animation& e) { e.Play(); }
void Run11(Animation& e, const PlayMode& mode) { e.Play(mode); }
void Run13(Animation& e, const std::string& animation) { e.Play(animation); }
void Run15(Animation& e, const std::string& animation) { e.CrossFade(animation); }
void Run17(Animation& e, const std::string& animation, const float& fadeLength) {
  e.CrossFade(animation, fadeLength);
}
void Run20(Animation& e, const std::string& animation) { e.Blend(animation); }
void Run22(Animation& e, const std::string& animation, const float& targetWeight) {
  e.Blend(animation, targetWeight);
}
void Run25(Animation& e, const std::string& animation) { e.CrossFadeQueued(animation); }
void Run27(Animation& e, const std::string& animation, const float& fadeLength) {
  e.CrossFadeQueued(animation, fadeLength);
}
// With three arguments this method covers slots 30 to 33, which is why PlayQueued starts at 34.
void Run30(Animation& e, const std::string& animation, const float& fadeLength,
           const QueueMode& queue) {
  e.CrossFadeQueued(animation, fadeLength, queue);
}
void Run34(Animation& e, const std::string& animation) { e.PlayQueued(animation); }
void Run36(Animation& e, const std::string& animation, const QueueMode& queue) {
  e.PlayQueued(animation, queue);
}
void Run39(Animation& e, const std::string& clipName) { e.RemoveClip(clipName); }

}  // namespace

void NetworkAnimation::Awake() {
  // On an object without the component, self stays null and nothing is cached. Awake itself does
  // not fail; the exception comes later, from the first use of Engine.
  self = GetComponent<Animation>();
  if (!self) return;
  const Animation& e = *self;
  // The clip is cached as it is found, even when it is empty, although the setter refuses an empty
  // one. The slot numbers must be those the setters below use.
  CacheProperty(1, e.clip());
  CacheProperty(2, e.playAutomatically());
  CacheProperty(3, e.wrapMode());
  CacheProperty(4, e.animatePhysics());
  CacheProperty(5, e.cullingType());
}

Animation& NetworkAnimation::Engine() const {
  if (!self) throw Rt::NullReferenceException("no animation component on the object");
  return *self;
}

void NetworkAnimation::clip(std::shared_ptr<VentorEngine::AnimationClip> value) {
  // Tested before Engine is called, so a null clip is reported as such even on an object that has
  // no animation component.
  if (!value) throw Rt::NullReferenceException("clip");
  SetProperty(Engine(), 1, value, &Apply1);
}

void NetworkAnimation::playAutomatically(bool value) { SetProperty(Engine(), 2, value, &Apply2); }

void NetworkAnimation::wrapMode(VentorEngine::WrapMode value) {
  SetProperty(Engine(), 3, value, &Apply3);
}

void NetworkAnimation::animatePhysics(bool value) { SetProperty(Engine(), 4, value, &Apply4); }

void NetworkAnimation::cullingType(VentorEngine::AnimationCullingType value) {
  SetProperty(Engine(), 5, value, &Apply5);
}

void NetworkAnimation::Stop(const std::string& stateName, CallOptions options) {
  // Engine is not asked here, so a missing component does not show at the call but when the
  // operation is received. The number must match the Run function whose parameters are these
  // arguments in this order; the compiler cannot check that across the two places.
  CallMethod(6, options, stateName);
}
void NetworkAnimation::Rewind(const std::string& stateName, CallOptions options) {
  CallMethod(8, options, stateName);
}
void NetworkAnimation::Play(CallOptions options) { CallMethod(10, options); }
void NetworkAnimation::Play(PlayMode mode, CallOptions options) { CallMethod(11, options, mode); }
void NetworkAnimation::Play(const std::string& animation, CallOptions options) {
  CallMethod(13, options, animation);
}
void NetworkAnimation::CrossFade(const std::string& animation, CallOptions options) {
  CallMethod(15, options, animation);
}
void NetworkAnimation::CrossFade(const std::string& animation, float fadeLength,
                                 CallOptions options) {
  CallMethod(17, options, animation, fadeLength);
}
void NetworkAnimation::Blend(const std::string& animation, CallOptions options) {
  CallMethod(20, options, animation);
}
void NetworkAnimation::Blend(const std::string& animation, float targetWeight,
                             CallOptions options) {
  CallMethod(22, options, animation, targetWeight);
}
void NetworkAnimation::CrossFadeQueued(const std::string& animation, CallOptions options) {
  CallMethod(25, options, animation);
}
void NetworkAnimation::CrossFadeQueued(const std::string& animation, float fadeLength,
                                       CallOptions options) {
  CallMethod(27, options, animation, fadeLength);
}
void NetworkAnimation::CrossFadeQueued(const std::string& animation, float fadeLength,
                                       QueueMode queue, CallOptions options) {
  CallMethod(30, options, animation, fadeLength, queue);
}
void NetworkAnimation::PlayQueued(const std::string& animation, CallOptions options) {
  CallMethod(34, options, animation);
}
void NetworkAnimation::PlayQueued(const std::string& animation, QueueMode queue,
                                  CallOptions options) {
  CallMethod(36, options, animation, queue);
}
void NetworkAnimation::RemoveClip(const std::string& clipName, CallOptions options) {
  CallMethod(39, options, clipName);
}

const std::vector<NetworkAnimation::Handler>& NetworkAnimation::Handlers() {
  // The argument slots stay empty.
  static const std::vector<Handler> handlers = [] {
    // Built once, on the first call, and shared by all instances, since the handlers receive the
    // instance as a parameter. Index, template number and function number must agree in each row.
    std::vector<Handler> table(kSlots, nullptr);
    table[1] = &Property<1, &Apply1>;
    table[2] = &Property<2, &Apply2>;
    table[3] = &Property<3, &Apply3>;
    table[4] = &Property<4, &Apply4>;
    table[5] = &Property<5, &Apply5>;
    table[6] = &Method<6, &Run6>;
    table[8] = &Method<8, &Run8>;
    table[10] = &Method<10, &Run10>;
    table[11] = &Method<11, &Run11>;
    table[13] = &Method<13, &Run13>;
    table[15] = &Method<15, &Run15>;
    table[17] = &Method<17, &Run17>;
    table[20] = &Method<20, &Run20>;
    table[22] = &Method<22, &Run22>;
    table[25] = &Method<25, &Run25>;
    table[27] = &Method<27, &Run27>;
    table[30] = &Method<30, &Run30>;
    table[34] = &Method<34, &Run34>;
    table[36] = &Method<36, &Run36>;
    table[39] = &Method<39, &Run39>;
    return table;
  }();
  return handlers;
}

void NetworkAnimation::OnNetworkOperationHandler(const Share::Operation& opt) {
  const auto& table = Handlers();
  // The sign is tested before the cast, which would turn -1 into a huge index. With 41 slots, 41
  // is dropped here, while 40 passes and finds an empty entry, which the next line ignores.
  if (opt.index2 < 0 || static_cast<std::size_t>(opt.index2) >= table.size()) return;
  if (Handler handler = table[static_cast<std::size_t>(opt.index2)]) handler(*this, opt);
}

// An empty default clip is left alone: the setter refuses it.
void NetworkAnimation::OnPropertyAutoCheck() {
  if (!autoCheck) return;
  // Reached only with the check switched on, so an object without the component throws here only
  // then. The live values are sent through SetProperty just as the setters do, which covers
  // changes made directly on the component.
  Animation& e = Engine();
  if (auto v = e.clip()) SetProperty(e, 1, v, &Apply1);
  SetProperty(e, 2, e.playAutomatically(), &Apply2);
  SetProperty(e, 3, e.wrapMode(), &Apply3);
  SetProperty(e, 4, e.animatePhysics(), &Apply4);
  SetProperty(e, 5, e.cullingType(), &Apply5);
}

}  // namespace Net::BuildComponent
