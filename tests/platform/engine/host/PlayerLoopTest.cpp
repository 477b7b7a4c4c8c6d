/*
 * Checks how the player loop, a tree of steps, is installed and run frame by frame. Each test
 * builds or extends a tree, installs it with SetPlayerLoop and calls RunFrame, while the step
 * callbacks record what ran in local variables. The installed loop is shared by the whole process,
 * so the fixture puts the default one back after each test.
 */
#include "platform/engine/PlayerLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/EngineHost.h"
#include "platform/engine/LogCapture.h"

namespace {

using VentorEngine::EngineHost;
using VentorEngine::LogCapture;
using VentorEngine::LogType;
using VentorEngine::PlayerLoop;
using VentorEngine::PlayerLoopSystem;

// Empty types that serve as identities: a step is known by its typeid.
struct StepA {};
struct StepB {};

class PlayerLoopTest : public ::testing::Test {
 protected:
  // Makes the test's thread the main thread, whose dispatcher the default loop pumps.
  void SetUp() override { EngineHost::Start(); }
  // Without this, later frames would call steps whose captured locals are gone.
  void TearDown() override { PlayerLoop::SetPlayerLoop(PlayerLoop::GetDefaultPlayerLoop()); }

  static PlayerLoopSystem Step(std::type_index type, std::function<void()> update) {
    PlayerLoopSystem system;
    system.type = type;
    system.updateDelegate = std::move(update);
    return system;
  }
};

TEST_F(PlayerLoopTest, AppendedStepRunsOncePerFrameAfterTheMainThreadPump) {
  std::vector<std::string> order;
  // This is a copy: adding to it changes nothing until SetPlayerLoop installs it.
  auto loop = PlayerLoop::GetCurrentPlayerLoop();
  size_t before = loop.subSystemList.size();
  loop.subSystemList.push_back(Step(typeid(StepA), [&] { order.push_back("step"); }));
  PlayerLoop::SetPlayerLoop(loop);
  EXPECT_EQ(PlayerLoop::GetCurrentPlayerLoop().subSystemList.size(), before + 1);
  EXPECT_EQ(PlayerLoop::GetCurrentPlayerLoop().subSystemList.back().type,
            std::type_index(typeid(StepA)));

  EngineHost::MainDispatcher()->Post([&] { order.push_back("posted"); });
  PlayerLoop::RunFrame();
  // The default loop pumps the dispatcher before it reaches the appended step. The posted callback
  // runs once, so the second frame adds just another "step".
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "step"}));
  PlayerLoop::RunFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "step", "step"}));
}

TEST_F(PlayerLoopTest, NestedStepsRunDepthFirst) {
  std::vector<int> order;
  PlayerLoopSystem root;
  auto parent = Step(typeid(StepA), [&] { order.push_back(1); });
  // push_back below copies parent, so its child has to be in place first.
  parent.subSystemList.push_back(Step(typeid(StepB), [&] { order.push_back(2); }));
  root.subSystemList.push_back(parent);
  root.subSystemList.push_back(Step(typeid(StepB), [&] { order.push_back(3); }));
  PlayerLoop::SetPlayerLoop(root);
  PlayerLoop::RunFrame();
  // A step's own callback runs before its children, and these before the next sibling.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(PlayerLoopTest, FailingStepIsLoggedAndTheFrameGoesOn) {
  LogCapture capture;
  int later = 0;
  PlayerLoopSystem root;
  root.subSystemList.push_back(Step(typeid(StepA), [] { throw std::runtime_error("step broke"); }));
  root.subSystemList.push_back(Step(typeid(StepB), [&] { ++later; }));
  PlayerLoop::SetPlayerLoop(root);
  PlayerLoop::RunFrame();
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "step broke"));
}

TEST_F(PlayerLoopTest, LoopInstalledDuringAFrameTakesEffectNextFrame) {
  int first = 0, second = 0;
  PlayerLoopSystem replacement;
  replacement.subSystemList.push_back(Step(typeid(StepB), [&] { ++second; }));
  PlayerLoopSystem root;
  root.subSystemList.push_back(Step(typeid(StepA), [&] {
    ++first;
    // Swaps the loop while it is being run. The frame under way finishes on the old tree, so the
    // second StepA still runs and first reaches 2; the replacement has its first turn in the next
    // frame.
    PlayerLoop::SetPlayerLoop(replacement);
  }));
  root.subSystemList.push_back(Step(typeid(StepA), [&] { ++first; }));
  PlayerLoop::SetPlayerLoop(root);
  PlayerLoop::RunFrame();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  PlayerLoop::RunFrame();
  EXPECT_EQ(second, 1);
}

}  // namespace
