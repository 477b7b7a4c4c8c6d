/*
 * Keeps a list of named states and answers queries from it; no code here advances time. The
 * playing calls first write themselves to the journal, then use Find to look a name up and Start
 * to make one state the sole player. The queued variants share Queue, which either starts the
 * state at once or appends its name to a waiting list that only Stop without a name empties.
 */
#include "platform/engine/Animation.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Debug.h"

namespace VentorEngine {

void Animation::clip(std::shared_ptr<AnimationClip> value) {
  log_.Assign("clip", clip_, std::move(value));
}
void Animation::playAutomatically(bool value) {
  log_.Assign("playAutomatically", playAutomatically_, value);
}
void Animation::wrapMode(WrapMode value) { log_.Assign("wrapMode", wrapMode_, value); }
void Animation::animatePhysics(bool value) {
  log_.Assign("animatePhysics", animatePhysics_, value);
}
void Animation::cullingType(AnimationCullingType value) {
  log_.Assign("cullingType", cullingType_, value);
}

// AddClip and Play add a state only when its name is missing, so the first match is the only one
// unless a holder renames a state.
std::shared_ptr<AnimationState> Animation::Find(std::string_view stateName) const {
  for (const auto& s : states_)
    if (s->name == stateName) return s;
  return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string_view newName) {
  log_.Call("AddClip", clip, newName);
  if (auto held = Find(newName)) {
    // Swapping the clip inside the held state lets its holders see the new clip, while enabled,
    // weight and time carry on.
    held->clip = std::move(clip);
    return;
  }
  states_.push_back(std::make_shared<AnimationState>(std::string(newName), std::move(clip)));
}

void Animation::RemoveClip(std::string_view clipName) {
  log_.Call("RemoveClip", clipName);
  std::erase_if(states_, [&](const auto& s) { return s->name == clipName; });
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view stateName) const {
  auto state = Find(stateName);
  return state ? state->clip : nullptr;
}

bool Animation::Start(std::string_view stateName) {
  auto target = Find(stateName);
  if (!target) {
    Debug::LogWarning("The animation state " + std::string(stateName) +
                      " could not be played because it couldn't be found!");
    return false;
  }
  // Reached only with a known target, so a wrong name leaves the running states untouched. The
  // others keep their time; only the target goes back to 0.
  for (const auto& s : states_) {
    s->enabled = (s == target);
    s->weight = (s == target) ? 1.0f : 0.0f;
  }
  target->time = 0;
  return true;
}

bool Animation::Play(PlayMode mode) {
  log_.Call("Play", mode);
  // A missing default clip fails silently; the warning in Start is for unknown names.
  if (!clip_) return false;
  // The lookup goes by name, so another clip already added under this name is the one that plays.
  if (!Find(clip_->name)) states_.push_back(std::make_shared<AnimationState>(clip_->name, clip_));
  return Start(clip_->name);
}

bool Animation::Play(std::string_view animation, PlayMode mode) {
  log_.Call("Play", animation, mode);
  return Start(animation);
}

void Animation::CrossFade(std::string_view animation, float fadeLength, PlayMode mode) {
  log_.Call("CrossFade", animation, fadeLength, mode);
  Start(animation);
}

void Animation::Blend(std::string_view animation, float targetWeight, float fadeLength) {
  log_.Call("Blend", animation, targetWeight, fadeLength);
  if (auto state = Find(animation)) {
    // The other states are left alone, so several can be enabled together, unlike after Start.
    state->enabled = true;
    state->weight = targetWeight;
  }
}

// Returns the held state itself, not a copy. An unknown name gives null without a warning and
// queues nothing.
std::shared_ptr<AnimationState> Animation::Queue(std::string_view animation, QueueMode queue) {
  auto state = Find(animation);
  if (!state) return nullptr;
  if (queue == QueueMode::PlayNow)
    Start(animation);
  else
    queued_.emplace_back(animation);
  return state;
}

std::shared_ptr<AnimationState> Animation::CrossFadeQueued(std::string_view animation,
                                                           float fadeLength, QueueMode queue,
                                                           PlayMode mode) {
  log_.Call("CrossFadeQueued", animation, fadeLength, queue, mode);
  return Queue(animation, queue);
}

std::shared_ptr<AnimationState> Animation::PlayQueued(std::string_view animation, QueueMode queue,
                                                      PlayMode mode) {
  log_.Call("PlayQueued", animation, queue, mode);
  return Queue(animation, queue);
}

void Animation::Stop() {
  log_.Call("Stop");
  for (const auto& s : states_) {
    s->enabled = false;
    s->time = 0;
  }
  queued_.clear();
}

void Animation::Stop(std::string_view stateName) {
  log_.Call("Stop", stateName);
  if (auto state = Find(stateName)) {
    // Waiting names stay queued here.
    state->enabled = false;
    state->time = 0;
  }
}

void Animation::Rewind() {
  log_.Call("Rewind");
  for (const auto& s : states_) s->time = 0;
}

void Animation::Rewind(std::string_view stateName) {
  log_.Call("Rewind", stateName);
  if (auto state = Find(stateName)) state->time = 0;
}

bool Animation::isPlaying() const {
  // Looks at enabled alone: a state blended to weight 0 still counts as playing.
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

bool Animation::IsPlaying(std::string_view stateName) const {
  auto state = Find(stateName);
  return state && state->enabled;
}

}  // namespace VentorEngine
