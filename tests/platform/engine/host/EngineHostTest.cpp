/*
 * Exercises engine start-up: the order in which registered methods run, the thread that becomes
 * the main one, and what happens when a method throws. Two methods registered at static
 * initialisation append to one shared list, which the first test clears and then compares after
 * Start. The last test uses a plain SynchronizationContext, with no engine started, to show where
 * Send and Post run their callbacks.
 */
#include "platform/engine/EngineHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/LogCapture.h"
#include "platform/engine/RuntimeInitializeOnLoad.h"
#include "platform/engine/SynchronizationContext.h"

namespace {

using VentorEngine::EngineHost;
using VentorEngine::LogCapture;
using VentorEngine::LogType;
using VentorEngine::RuntimeInitializeLoadType;
using VentorEngine::RuntimeInitializeOnLoad;
using VentorEngine::SynchronizationContext;

// A function-local static is built on first use, so the list exists whenever a registered method
// runs, whatever the order of static initialisation.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Registered the way a file registers its start-up method: at static
// initialisation, the after-load one first to show phases decide the order.
RuntimeInitializeOnLoad::Method afterLoad{RuntimeInitializeLoadType::AfterSceneLoad,
                                          "EngineHostTest.After",
                                          [] { Calls().push_back("after"); }};
RuntimeInitializeOnLoad::Method beforeLoad{RuntimeInitializeLoadType::BeforeSceneLoad,
                                           "EngineHostTest.Before",
                                           [] { Calls().push_back("before"); }};

TEST(EngineHostTest, StartRunsTheBeforeLoadPhaseThenTheAfterLoadPhase) {
  Calls().clear();
  EngineHost::Start();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"before", "after"}));
  // Other code in the test program may register methods for this phase too, so the name is
  // searched for and the list is not compared whole.
  auto names = RuntimeInitializeOnLoad::Names(RuntimeInitializeLoadType::BeforeSceneLoad);
  EXPECT_NE(std::find(names.begin(), names.end(), "EngineHostTest.Before"), names.end());
}

TEST(EngineHostTest, StartMakesTheCallingThreadTheMainThread) {
  EngineHost::Start();
  EXPECT_TRUE(EngineHost::IsMainThread());
  EXPECT_EQ(SynchronizationContext::Current(), EngineHost::MainDispatcher());
  // Begins as true so that the check below fails unless the thread really stored false.
  bool otherIsMain = true;
  std::shared_ptr<SynchronizationContext> otherContext;
  std::thread([&] {
    otherIsMain = EngineHost::IsMainThread();
    // The current context belongs to a thread: one that Start was not called on sees null.
    otherContext = SynchronizationContext::Current();
  }).join();
  EXPECT_FALSE(otherIsMain);
  EXPECT_EQ(otherContext, nullptr);
}

TEST(EngineHostTest, FailingStartUpMethodIsLoggedAndThePhaseGoesOn) {
  // The registry lives for the process: the methods stay quiet once the test
  // is over, so later Start calls are not disturbed.
  static bool armed = false;
  static int ran = 0;
  // Keeps a repeated run in the same process from registering the pair again; a second "Counts"
  // would bring ran to 2.
  static bool registered = false;
  if (!registered) {
    registered = true;
    RuntimeInitializeOnLoad::Register(RuntimeInitializeLoadType::BeforeSceneLoad, "Fails", [] {
      if (armed) throw std::runtime_error("start-up failed");
    });
    RuntimeInitializeOnLoad::Register(RuntimeInitializeLoadType::BeforeSceneLoad, "Counts", [] {
      if (armed) ++ran;
    });
  }
  LogCapture capture;
  armed = true;
  ran = 0;
  // The exception must become a log entry and not leave Run, and "Counts" must still bring ran to
  // 1.
  RuntimeInitializeOnLoad::Run(RuntimeInitializeLoadType::BeforeSceneLoad);
  armed = false;
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "start-up failed"));
}

TEST(SynchronizationContextTest, PlainContextSendsInlineAndPostsElsewhere) {
  SynchronizationContext context;
  std::thread::id sentOn;
  // Send has run the callback on this thread by the time it returns, so sentOn needs no lock or
  // wait.
  context.Send([&] { sentOn = std::this_thread::get_id(); });
  EXPECT_EQ(sentOn, std::this_thread::get_id());

  // Post may return before its callback has run, so the promise carries the thread id back, and
  // the bounded wait below reports a lost callback instead of hanging.
  std::promise<std::thread::id> postedOn;
  auto future = postedOn.get_future();
  context.Post([&] { postedOn.set_value(std::this_thread::get_id()); });
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_NE(future.get(), std::this_thread::get_id());
}

}  // namespace
