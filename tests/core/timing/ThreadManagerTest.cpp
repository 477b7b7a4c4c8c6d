/*
 * Checks how the event scheduler is driven in its two modes: by an event thread of its own, or by
 * a player loop step that runs once a frame. A test writes the mode to a config file, starts the
 * engine, invokes callbacks and looks at which thread they ran on. The config has to be written
 * before EngineHost::Start, which picks the mode from it. ThreadManager's state is static and
 * shared by the tests, so the fixture stops and clears it before and after each one.
 */
#include "core/timing/ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/helpers/internal/ConfigReset.h"
#include "core/log/NDebug.h"
#include "core/support/LogRecorder.h"
#include "core/timing/EventManager.h"
#include "core/timing/EventSystem.h"
#include "core/timing/PlayerLoopRunner.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineHost.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ManualClock.h"
#include "platform/runtime/NamedThread.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace Net::System {

// Reaches the start-up entries that only the engine calls.
struct ThreadManagerAccess {
  static void Start() { ThreadManager::Start(); }
};

}  // namespace Net::System

namespace {

using Net::System::ThreadManager;
using Net::System::ThreadManagerAccess;
using Net::Test::LogRecorder;
using Net::Test::TempFolder;
using VentorEngine::Application;
using VentorEngine::EngineHost;
using VentorEngine::PlayerLoop;

// Sleeps between checks instead of running passes, because the event thread drives the scheduler
// by itself. The condition is read on the test's thread while callbacks run on others, so it
// should read atomics.
template <typename Condition>
bool WaitFor(Condition done) {
  return Net::Test::WaitUntil(done,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

class ThreadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetConfigPath(folder_.Path().string());
    Net::Config::detail::ResetConfig();
    ThreadManager::Stop();
    ThreadManager::IsRuning(false);
    // Float due times are exact while the clock is small.
    ThreadManager::Event().time = 0;
  }
  void TearDown() override {
    ThreadManager::Stop();
    ThreadManager::IsRuning(false);
    // Player-loop mode adds a runner step to the loop. Left there, it would be counted by a later
    // test that expects RunnerSteps to be 0.
    PlayerLoop::SetPlayerLoop(PlayerLoop::GetDefaultPlayerLoop());
    Net::Config::detail::ResetConfig();
    Application::SetConfigPath("");
  }
  void WriteConfig(bool mainThreadTick) {
    std::ofstream(folder_.File("network.config"))
        << "mainThreadTick=" << (mainThreadTick ? "True" : "False") << "\n";
  }
  static int RunnerSteps() {
    int steps = 0;
    for (const auto& system : PlayerLoop::GetCurrentPlayerLoop().subSystemList)
      if (system.type == std::type_index(typeid(Net::Event::PlayerLoopRunner))) ++steps;
    return steps;
  }

  TempFolder folder_;
};

TEST_F(ThreadManagerTest, ThreadModeStartsTheNamedEventThread) {
  WriteConfig(false);
  EngineHost::Start();
  EXPECT_TRUE(ThreadManager::IsRuning());
  EXPECT_NE(ThreadManager::MainThread(), std::thread::id());
  EXPECT_TRUE(Net::Rt::NamedThread::Exists("事件线程"));
  EXPECT_EQ(RunnerSteps(), 0);

  std::atomic<bool> ran{false};
  // A plain id is enough: it is written before the atomic flag is set and read only after the flag
  // is seen, which orders the two threads.
  std::thread::id ranOn;
  ThreadManager::Invoke([&] {
    ranOn = std::this_thread::get_id();
    ran = true;
  });
  ASSERT_TRUE(WaitFor([&] { return ran.load(); }));
  EXPECT_EQ(ranOn, ThreadManager::MainThread());
}

TEST_F(ThreadManagerTest, StopEndsTheEventThreadWithAWarning) {
  WriteConfig(false);
  EngineHost::Start();
  ASSERT_TRUE(Net::Rt::NamedThread::Exists("事件线程"));
  // Made after the start, so lines logged by the start-up cannot add to the count.
  LogRecorder recorder;
  ThreadManager::Stop();
  EXPECT_EQ(ThreadManager::MainThread(), std::thread::id());
  EXPECT_FALSE(Net::Rt::NamedThread::Exists("事件线程"));
  EXPECT_EQ(recorder.CountStartingWith("事件线程:"), 1);
}

TEST_F(ThreadManagerTest, TheProcessExitsCleanlyWithTheEventThreadRunning) {
  // The threadsafe style runs this test again from its beginning in a new process, instead of
  // forking one that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The counter is static so that pool runs still going during exit do not touch a dead stack
  // variable. Exit code 2 tells a pool that never got to three runs from a clean exit with 0.
  EXPECT_EXIT(
      {
        WriteConfig(false);
        EngineHost::Start();
        // Work on the pool while the process goes down.
        static std::atomic<int> runs{0};
        ThreadManager::Invoke(
            "busy", 0, [] { return ++runs > 0; }, true);
        if (!WaitFor([] { return runs >= 3; })) std::exit(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ThreadManagerTest, PlayerLoopModeRunsEventsOnTheMainThreadEachFrame) {
  WriteConfig(true);
  EngineHost::Start();
  EXPECT_FALSE(ThreadManager::IsRuning());
  EXPECT_EQ(ThreadManager::MainThread(), std::thread::id());
  EXPECT_FALSE(Net::Rt::NamedThread::Exists("事件线程"));
  EXPECT_EQ(RunnerSteps(), 1);
  ThreadManagerAccess::Start();  // does nothing in this mode
  EXPECT_FALSE(Net::Rt::NamedThread::Exists("事件线程"));

  std::thread::id ranOn;
  int runs = 0;
  ThreadManager::Invoke([&] {
    ranOn = std::this_thread::get_id();
    ++runs;
  });
  // Invoke only queues the callback; it waits for the frame even though the caller is already on
  // the thread that will run it.
  EXPECT_EQ(runs, 0);
  PlayerLoop::RunFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ThreadManagerTest, AFailedStepIsLoggedAndTheLoopGoesOn) {
  // A manual clock: the loop's 1 ms sleeps move time instead of blocking.
  Net::Rt::ScopedClock clock(std::make_shared<Net::Rt::ManualClock>(1000));
  std::vector<std::string> errors;
  // A handler that fails for the scheduler's own error line makes the step
  // itself fail, past what the pass catches.
  Net::Event::NDebug::LogAction handler([&](const std::string& line) {
    if (line.find("计时器异常:") != std::string::npos) throw std::runtime_error("handler down");
    errors.push_back(line);
    if (errors.size() > 1000) ThreadManager::IsRuning(false);  // bounded if it regresses
  });
  Net::Event::NDebug::AddLogErrorHandle(handler);
  // A failed step ends its pass where it failed, so the failing event gives
  // up after three failures and the other one ends the loop after that.
  int failures = 0;
  // In passes one to three this throws, the scheduler logs it, the handler throws in turn and the
  // step fails before the ender is reached. The loop then logs its own line, which the handler
  // keeps. In pass four this returns true and the ender, seeing 3, clears the flag, so exactly
  // three lines are kept.
  int failing = ThreadManager::Invoke("failing", 0, [&]() -> bool {
    if (failures < 3) {
      ++failures;
      throw std::runtime_error("x");
    }
    return true;
  });
  int ender = ThreadManager::Invoke("ender", 0, [&] {
    if (failures >= 3) ThreadManager::IsRuning(false);
    return true;
  });
  ThreadManager::IsRuning(true);
  ThreadManager::Run();  // the loop on this thread, until the ender ends it
  Net::Event::NDebug::RemoveLogErrorHandle(handler);
  // Both events return true and so would repeat in the shared scheduler, holding references to
  // locals of this test.
  ThreadManager::Event().RemoveEvent(failing);
  ThreadManager::Event().RemoveEvent(ender);
  ASSERT_EQ(errors.size(), 3u);
  for (const auto& line : errors) {
    EXPECT_NE(line.find("事件线程异常:"), std::string::npos) << line;
    EXPECT_NE(line.find("handler down"), std::string::npos) << line;
  }
}

TEST_F(ThreadManagerTest, StopWithoutAnEventThreadLeavesTheEventsAlone) {
  ThreadManager::Stop();
  int id = ThreadManager::Invoke(
      "waiting", 60.0f, [] { return true; }, true);
  auto event = ThreadManager::Event().GetEvent(id);
  // A false complete flag marks a pool run as still going, so a flag that stays false shows that
  // Stop did not reset the events.
  event->complete = false;
  ThreadManager::Stop();
  EXPECT_FALSE(event->complete);
  ThreadManager::Event().RemoveEvent(id);
}

TEST_F(ThreadManagerTest, InvokeFormsForwardToTheScheduler) {
  auto& timer = ThreadManager::Event();
  EXPECT_EQ(&Net::System::EventManager::Event(), &timer);
  const std::uint64_t clock = timer.time;
  struct Case {
    const char* label;
    int id;
    const char* name;
    std::uint64_t timeMax;
    std::uint64_t due;
  };
  // Whole numbers are milliseconds and floats are seconds: 600000 is due at clock + 600000, 1.0f
  // at clock + 1000. Without a time the period is 0, which makes the event due on every pass.
  const Case cases[] = {
      {"named milliseconds",
       ThreadManager::Invoke("CheckOnLinePlayers", 600000, [] { return true; }),
       "CheckOnLinePlayers", 600000, clock + 600000},
      {"named every pass", ThreadManager::Invoke("SyncVarHandler", [] { return true; }),
       "SyncVarHandler", 0, clock},
      {"named seconds", ThreadManager::Invoke("NetworkFlowHandler", 1.0f, [] { return true; }),
       "NetworkFlowHandler", 1000, clock + 1000},
      {"unnamed seconds", ThreadManager::Invoke(2.0f, [] { return true; }), "", 2000, clock + 2000},
      {"unnamed every pass", ThreadManager::Invoke([] { return true; }), "", 0, clock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto event = timer.GetEvent(c.id);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->ToString(), c.name);
    EXPECT_EQ(event->timeMax, c.timeMax);
    EXPECT_EQ(event->time, c.due);
    EXPECT_TRUE(event->ptr3);
    timer.RemoveEvent(c.id);
  }
  int once = ThreadManager::Invoke([] {});
  EXPECT_TRUE(timer.GetEvent(once)->ptr1);
  timer.RemoveEvent(once);
}

TEST_F(ThreadManagerTest, EventSystemTakesMilliseconds) {
  auto& timer = ThreadManager::Event();
  const std::uint64_t clock = timer.time;
  int a = Net::Event::EventSystem::AddEvent(250, [] {});
  int b = Net::Event::EventSystem::AddEvent(40, [](const Net::Rt::Object&) { return true; }, {});
  EXPECT_EQ(timer.GetEvent(a)->time, clock + 250);
  EXPECT_EQ(timer.GetEvent(b)->timeMax, 40u);
  Net::Event::EventSystem::RemoveEvent(a);
  Net::Event::EventSystem::RemoveEvent(b);
  // Removal only marks the event; no pass has run yet, so it can still be looked up.
  EXPECT_TRUE(timer.GetEvent(a)->isRemove);
}

}  // namespace
