// The engine's legacy animation component, as a recorder: named clips
// (AnimationState), the default clip and its settings; every call and
// property change goes into a journal (calls()), and the queries answer
// from what it holds. It plays no time: a fade or blend reaches its end at
// once, and queued animations wait in queued() (PlayNow plays at once).
// A name it does not hold makes Play return false with the engine's
// warning, and the other calls do nothing.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimationCullingType.h"
#include "platform/engine/AnimationState.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/PlayMode.h"
#include "platform/engine/QueueMode.h"
#include "platform/engine/WrapMode.h"
#include "platform/engine/internal/CallLog.h"
#include "platform/runtime/TypeBuilder.h"

namespace VentorEngine {

class Animation : public Behaviour {
 public:
  Animation() = default;

  // Properties.
  std::shared_ptr<AnimationClip> clip() const { return clip_; }
  void clip(std::shared_ptr<AnimationClip> value);
  bool playAutomatically() const { return playAutomatically_; }
  void playAutomatically(bool value);
  WrapMode wrapMode() const { return wrapMode_; }
  void wrapMode(WrapMode value);
  bool animatePhysics() const { return animatePhysics_; }
  void animatePhysics(bool value);
  AnimationCullingType cullingType() const { return cullingType_; }
  void cullingType(AnimationCullingType value);

  // Clips. AddClip replaces a clip held under the same name.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string_view newName);
  void RemoveClip(std::string_view clipName);
  std::shared_ptr<AnimationClip> GetClip(std::string_view stateName) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // The states in the order their clips were added.
  std::vector<std::shared_ptr<AnimationState>> GetEnumerator() const { return states_; }
  std::shared_ptr<AnimationState> operator[](std::string_view stateName) const {
    return Find(stateName);
  }

  // Playing. Play without a name plays the default clip (added under its
  // own name when missing).
  bool Play(PlayMode mode = PlayMode::StopSameLayer);
  bool Play(std::string_view animation, PlayMode mode = PlayMode::StopSameLayer);
  void CrossFade(std::string_view animation, float fadeLength = 0.3f,
                 PlayMode mode = PlayMode::StopSameLayer);
  void Blend(std::string_view animation, float targetWeight = 1.0f, float fadeLength = 0.3f);
  std::shared_ptr<AnimationState> CrossFadeQueued(std::string_view animation,
                                                  float fadeLength = 0.3f,
                                                  QueueMode queue = QueueMode::CompleteOthers,
                                                  PlayMode mode = PlayMode::StopSameLayer);
  std::shared_ptr<AnimationState> PlayQueued(std::string_view animation,
                                             QueueMode queue = QueueMode::CompleteOthers,
                                             PlayMode mode = PlayMode::StopSameLayer);
  void Stop();
  void Stop(std::string_view stateName);
  void Rewind();
  void Rewind(std::string_view stateName);
  bool isPlaying() const;
  bool IsPlaying(std::string_view stateName) const;

  // The animations waiting behind the others, in order.
  const std::vector<std::string>& queued() const { return queued_; }
  const std::vector<std::string>& calls() const { return log_.Lines(); }
  void ClearCalls() { log_.Clear(); }

 private:
  std::shared_ptr<AnimationState> Find(std::string_view stateName) const;
  // Plays the state alone at full weight; false when there is none.
  bool Start(std::string_view stateName);
  std::shared_ptr<AnimationState> Queue(std::string_view animation, QueueMode queue);

  std::shared_ptr<AnimationClip> clip_;
  bool playAutomatically_ = true;
  WrapMode wrapMode_ = WrapMode::Default;
  bool animatePhysics_ = false;
  AnimationCullingType cullingType_ = AnimationCullingType::AlwaysAnimate;
  std::vector<std::shared_ptr<AnimationState>> states_;
  std::vector<std::string> queued_;
  detail::CallLog log_;
};

}  // namespace VentorEngine

NET_TYPE(VentorEngine::Animation, "VentorEngine.Animation") {
  b.Class().Base<VentorEngine::Behaviour>().NoFactory();
}
