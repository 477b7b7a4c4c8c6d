// Several worlds on one thread: who is current, whose clock Time reads and
// steps, which runner a frame advances, and scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/ScriptComponent.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace {

using namespace VentorEngine;

// Notes, each frame, the world it runs in and that world's clock.
class FrameProbe : public ScriptComponent {
 public:
  // The world pointer serves only for comparison with the expected world.
  struct Seen {
    World* world;
    double time;
    int frames;
  };
  std::vector<Seen> seen;
  std::function<void()> onDestroy;

 protected:
  void Update() override {
    seen.push_back({World::Current(), Time::timeAsDouble(), Time::frameCount()});
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

// Create takes no world argument, so the scope makes the given world current just for the
// creation. The previous one is current again when the function returns.
std::shared_ptr<FrameProbe> ProbeIn(World& world, const std::string& name = "probe") {
  World::Scope scope(world);
  return GameObject::Create(name)->AddComponent<FrameProbe>();
}

TEST(WorldsTest, EachWorldStepsItsOwnClockAndIsCurrentWhileItSteps) {
  World a;
  World b;
  auto inA = ProbeIn(a);
  auto inB = ProbeIn(b);
  for (int i = 0; i < 3; ++i) {
    // b was made last and is current between these calls. The samples from a can name a only
    // because Step makes its own world current while it runs.
    a.Step(0.1f);
    b.Step(0.5f);
  }
  ASSERT_EQ(inA->seen.size(), 3u);
  ASSERT_EQ(inB->seen.size(), 3u);
  for (const auto& s : inA->seen) EXPECT_EQ(s.world, &a);
  for (const auto& s : inB->seen) EXPECT_EQ(s.world, &b);
  // 0.1f is not exactly 0.1, hence the tolerance: three steps add up to about 0.3 in a, and to 1.5
  // in b.
  EXPECT_NEAR(inA->seen.back().time, 0.3, 1e-6);
  EXPECT_NEAR(inB->seen.back().time, 1.5, 1e-6);
  EXPECT_EQ(inA->seen.back().frames, 3);
  {
    World::Scope scope(a);
    // The scale applies to the clock of the current world. In the next step a's second is
    // multiplied by 0 and its time stays near 0.3, while b goes from 1.5 to 2.5.
    Time::timeScale(0);  // pauses a alone
  }
  a.Step(1.0f);
  b.Step(1.0f);
  EXPECT_NEAR(inA->seen.back().time, 0.3, 1e-6);
  EXPECT_NEAR(inB->seen.back().time, 2.5, 1e-6);
}

TEST(WorldsTest, WithNoWorldCurrentTimeIsTheProcessClock) {
  // The process clock outlives this test, so it is reset here for a known start and again at the
  // end for the tests that follow.
  Time::Reset();
  Time::Step(2.0);
  {
    World world;
    EXPECT_EQ(Time::frameCount(), 0);  // the new world's own clock
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.25f);
  }
  EXPECT_EQ(World::Current(), nullptr);
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 2.0);
  // Only Step(2.0) counted here; the world's frame of 0.25 seconds went to the world's own clock.
  EXPECT_EQ(Time::frameCount(), 1);
  Time::Reset();
}

TEST(WorldsTest, CurrentFollowsScopesAndSurvivesWorldsEndingOutOfOrder) {
  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  EXPECT_EQ(World::Current(), b.get());  // the latest made
  {
    World::Scope outer(*a);
    EXPECT_EQ(World::Current(), a.get());
    {
      World::Scope inner(*b);
      EXPECT_EQ(World::Current(), b.get());
      EXPECT_EQ(GameObject::Create("in b")->world(), b.get());
    }
    EXPECT_EQ(World::Current(), a.get());
  }
  a.reset();  // not the latest: b stays current, nothing dangles
  EXPECT_EQ(World::Current(), b.get());
  // This is the object made in the inner scope; ending a left b's list alone.
  EXPECT_EQ(b->Objects().size(), 1u);
  b.reset();
  EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldsTest, AWorldIsCurrentWhileItsObjectsEnd) {
  World other;
  World* seenAtDestroy = nullptr;
  auto world = std::make_unique<World>();
  // Taken before the reset, after which the unique_ptr would give null.
  World* expected = world.get();
  ProbeIn(*world)->onDestroy = [&] { seenAtDestroy = World::Current(); };
  {
    World::Scope scope(other);  // the world ends while another is current
    world.reset();
  }
  EXPECT_EQ(seenAtDestroy, expected);
}

// Yields before it counts, so starting the routine adds nothing. StartCoroutine runs it to the
// first yield, and each advance after that adds one: four steps count 4. The loop never ends by
// itself, and count is held by reference, so it must outlive the routine.
Routine CountFrames(int& count) {
  for (;;) {
    co_yield nullptr;
    ++count;
  }
}

TEST(WorldsTest, ARunnerIsAdvancedOnlyByTheStepsOfItsOwnWorld) {
  int inA = 0, inB = 0, inNone = 0;
  RoutineRunner noWorld;  // made before any world
  noWorld.StartCoroutine(CountFrames(inNone));
  World a;
  World b;
  // The lambda is called on the spot to limit the scope to the runner's construction, which is
  // when a runner takes on its world. Later steps follow that world, whichever one is current.
  auto runnerA = [&] {
    World::Scope scope(a);
    return std::make_unique<RoutineRunner>();
  }();
  auto runnerB = [&] {
    World::Scope scope(b);
    return std::make_unique<RoutineRunner>();
  }();
  // A runner made with no world current has the id 0, so the steps of a and b both pass it by and
  // inNone stays 0.
  EXPECT_EQ(noWorld.worldId(), 0u);
  EXPECT_EQ(runnerA->worldId(), a.Id());
  EXPECT_NE(a.Id(), b.Id());
  runnerA->StartCoroutine(CountFrames(inA));
  runnerB->StartCoroutine(CountFrames(inB));
  for (int i = 0; i < 4; ++i) a.Step();
  b.Step();
  EXPECT_EQ(inA, 4);
  EXPECT_EQ(inB, 1);
  EXPECT_EQ(inNone, 0);
}

TEST(WorldsTest, ASceneLoadKeepsOnlyWhatDontDestroyOnLoadMarked) {
  LogCapture log;
  World world;
  auto kept = GameObject::Create("kept");
  auto keptChild = GameObject::Create("kept child");
  keptChild->transform()->SetParent(kept->transform().get());
  auto gone = GameObject::Create("gone");
  auto goneProbe = gone->AddComponent<FrameProbe>();
  auto child = GameObject::Create("child");
  child->transform()->SetParent(gone->transform().get());
  Object::DontDestroyOnLoad(kept->transform());  // a component names its root
  Object::DontDestroyOnLoad(child);              // not a root: refused
  EXPECT_TRUE(log.Contains(LogType::Warning, "root GameObjects"));
  EXPECT_TRUE(kept->keptOnLoad());
  EXPECT_FALSE(child->keptOnLoad());

  world.LoadScene("Battle");
  EXPECT_TRUE(Object::IsAlive(gone));  // carried out by the next frame
  world.Step();
  EXPECT_EQ(world.sceneName(), "Battle");
  EXPECT_TRUE(goneProbe->seen.empty());  // ended before the frame's updates
  EXPECT_FALSE(Object::IsAlive(gone));
  EXPECT_FALSE(Object::IsAlive(child));
  EXPECT_TRUE(Object::IsAlive(kept));
  EXPECT_TRUE(Object::IsAlive(keptChild));
  // The two are kept and its child, which was never marked itself but survives under its marked
  // root.
  EXPECT_EQ(world.Objects().size(), 2u);
}

}  // namespace
