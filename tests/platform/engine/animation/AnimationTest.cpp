/*
 * Exercises Animation through a fixture holding two clips, walk and run, and looks at what a
 * caller can observe: the clip states, what is playing or queued, and the journal of calls. No
 * test advances time, so an effect has to show as soon as the call returns. Adding clips is
 * journalled too, which is why the fixture clears the journal after its own setup.
 */
#include "platform/engine/Animation.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/LogCapture.h"

namespace {

using namespace VentorEngine;
using Lines = std::vector<std::string>;

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anim.AddClip(walk, "walk");
    anim.AddClip(run, "run");
    anim.ClearCalls();
  }
  std::shared_ptr<AnimationClip> walk = std::make_shared<AnimationClip>("walk", 1.0f);
  std::shared_ptr<AnimationClip> run = std::make_shared<AnimationClip>("run", 0.5f);
  Animation anim;
};

TEST_F(AnimationTest, ClipsAreHeldByNameInTheOrderAdded) {
  EXPECT_EQ(anim.GetClip("run"), run);
  EXPECT_EQ(anim.GetClip("jump"), nullptr);
  auto jump = std::make_shared<AnimationClip>("jump");
  anim.AddClip(jump, "walk");  // same name: replaced in place
  auto states = anim.GetEnumerator();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]->name, "walk");
  EXPECT_EQ(states[0]->clip, jump);
  anim.RemoveClip("walk");
  EXPECT_EQ(anim.GetClipCount(), 1);
  EXPECT_EQ(anim["walk"], nullptr);
}

TEST_F(AnimationTest, PlayingFadingBlendingAndQueueing) {
  LogCapture log;
  EXPECT_FALSE(anim.Play());  // no default clip
  anim.clip(std::make_shared<AnimationClip>("idle"));
  EXPECT_TRUE(anim.Play());  // the default clip, added under its name
  EXPECT_TRUE(anim.IsPlaying("idle"));
  EXPECT_TRUE(anim.Play("walk", PlayMode::StopAll));
  EXPECT_FALSE(anim.IsPlaying("idle"));
  EXPECT_FALSE(anim.Play("swim"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "swim"));

  anim.CrossFade("run", 0.2f);  // ends at once: no time is played
  EXPECT_TRUE(anim.IsPlaying("run"));
  EXPECT_FALSE(anim.IsPlaying("walk"));
  // Blend raises walk beside run instead of replacing it, unlike the cross fade above.
  anim.Blend("walk", 0.25f);
  EXPECT_TRUE(anim.IsPlaying("run"));
  EXPECT_FLOAT_EQ(anim["walk"]->weight, 0.25f);

  // Queueing hands back the clip's own state, not a copy, so the pointer equals the one found by
  // name.
  EXPECT_EQ(anim.PlayQueued("walk"), anim["walk"]);
  anim.CrossFadeQueued("run", 0.1f, QueueMode::CompleteOthers);
  EXPECT_EQ(anim.queued(), (Lines{"walk", "run"}));
  EXPECT_EQ(anim.PlayQueued("swim"), nullptr);
  anim["run"]->time = 0.3f;
  anim.Rewind("run");
  EXPECT_FLOAT_EQ(anim["run"]->time, 0.0f);
  anim.Stop("run");
  EXPECT_FALSE(anim.IsPlaying("run"));
  // Without a name, Stop ends all playback and drops whatever is still waiting in the queue.
  anim.Stop();
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_TRUE(anim.queued().empty());
}

TEST_F(AnimationTest, EveryCallAndPropertySetIsJournalled) {
  anim.wrapMode(WrapMode::Loop);
  anim.cullingType(AnimationCullingType::BasedOnRenderers);
  anim.playAutomatically(false);
  // The fixture sets no default clip, so this has nothing to start, yet the call is still
  // recorded.
  anim.Play(PlayMode::StopAll);
  // The play mode is left out here and the journal shows StopSameLayer, so defaulted arguments are
  // written out too.
  anim.CrossFadeQueued("run", 0.5f, QueueMode::PlayNow);
  anim.Stop("run");
  anim.RemoveClip("walk");
  EXPECT_EQ(anim.calls(),
            (Lines{"wrapMode = Loop", "cullingType = BasedOnRenderers", "playAutomatically = False",
                   "Play(StopAll)", "CrossFadeQueued(run, 0.5, PlayNow, StopSameLayer)",
                   "Stop(run)", "RemoveClip(walk)"}));
  EXPECT_EQ(anim.wrapMode(), WrapMode::Loop);
  EXPECT_FALSE(anim.playAutomatically());
}

}  // namespace
