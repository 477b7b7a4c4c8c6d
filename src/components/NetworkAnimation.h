// The engine's legacy animation component made networked: properties
// (slots 1-5) apply at once and reach the other players; methods (slots
// 6-40) are sent to every player of the scene, the caller included, and run
// when they come back; queries ask the local component. Slot numbers travel
// on the wire.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/SyncedBehaviour.h"
#include "platform/engine/Animation.h"

namespace Net::BuildComponent {

class NetworkAnimation : public SyncedBehaviour {
 public:
  using PlayMode = VentorEngine::PlayMode;
  using QueueMode = VentorEngine::QueueMode;

  static constexpr std::size_t kSlots = 41;

  NetworkAnimation() : SyncedBehaviour(kSlots) {}

  // Properties: reading asks the component, writing is the synchronised setter.
  std::shared_ptr<VentorEngine::AnimationClip> clip() const { return Engine().clip(); }
  // NullReferenceException for a null clip.
  void clip(std::shared_ptr<VentorEngine::AnimationClip> value);
  bool playAutomatically() const { return Engine().playAutomatically(); }
  void playAutomatically(bool value);
  VentorEngine::WrapMode wrapMode() const { return Engine().wrapMode(); }
  void wrapMode(VentorEngine::WrapMode value);
  bool animatePhysics() const { return Engine().animatePhysics(); }
  void animatePhysics(bool value);
  VentorEngine::AnimationCullingType cullingType() const { return Engine().cullingType(); }
  void cullingType(VentorEngine::AnimationCullingType value);

  // Synchronised methods.
  void Stop(const std::string& stateName, CallOptions options = {});
  void Rewind(const std::string& stateName, CallOptions options = {});
  void Play(CallOptions options = {});
  void Play(PlayMode mode, CallOptions options = {});
  void Play(const std::string& animation, CallOptions options = {});
  void CrossFade(const std::string& animation, CallOptions options = {});
  void CrossFade(const std::string& animation, float fadeLength, CallOptions options = {});
  void Blend(const std::string& animation, CallOptions options = {});
  void Blend(const std::string& animation, float targetWeight, CallOptions options = {});
  void CrossFadeQueued(const std::string& animation, CallOptions options = {});
  void CrossFadeQueued(const std::string& animation, float fadeLength, CallOptions options = {});
  void CrossFadeQueued(const std::string& animation, float fadeLength, QueueMode queue,
                       CallOptions options = {});
  void PlayQueued(const std::string& animation, CallOptions options = {});
  void PlayQueued(const std::string& animation, QueueMode queue, CallOptions options = {});
  void RemoveClip(const std::string& clipName, CallOptions options = {});

  // Queries of the local component; nothing is sent.
  std::vector<std::shared_ptr<VentorEngine::AnimationState>> GetEnumerator() const {
    return Engine().GetEnumerator();
  }
  std::shared_ptr<VentorEngine::AnimationClip> GetClip(const std::string& stateName) const {
    return Engine().GetClip(stateName);
  }

  void OnNetworkOperationHandler(const Share::Operation& opt) override;
  void OnPropertyAutoCheck() override;

 protected:
  void Awake() override;

 private:
  using Handler = void (*)(NetworkAnimation&, const Share::Operation&);
  template <int Slot, auto Apply>
  static void Property(NetworkAnimation& self, const Share::Operation& opt) {
    self.ReceiveProperty(self.Engine(), Slot, opt, Apply);
  }
  template <int Slot, auto Run>
  static void Method(NetworkAnimation& self, const Share::Operation& opt) {
    self.ReceiveMethod(self.Engine(), Slot, opt, Run);
  }
  static const std::vector<Handler>& Handlers();

  // NullReferenceException when the object has no animation component.
  VentorEngine::Animation& Engine() const;

  std::shared_ptr<VentorEngine::Animation> self;
};

}  // namespace Net::BuildComponent
