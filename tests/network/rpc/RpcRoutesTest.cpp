/*
 * Checks on which thread, when and with which arguments the server, client and player routes run
 * the targets of a call. The fixture registers two heroes on one owner and sends calls through a
 * helper for each route, then reads the heroes' journals. Work done at once shows up in a journal
 * straight away, queued work appears after Drain, and work on another thread has to be waited for.
 * A derived fixture also starts the engine host for the kind that runs on the event thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/helpers/internal/ConfigReset.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRoutes.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineHost.h"
#include "platform/engine/LogCapture.h"
#include "platform/runtime/NamedThread.h"
#include "platform/runtime/ThreadPool.h"
#include "support/RpcFixture.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace {

using Net::Helper::RpcHelper;
using Net::Rt::Object;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::Share::RpcRoutes;
using Net::Test::LogRecorder;
using RpcTest::Hero;
using RpcTest::Owner;

// Polls with a one millisecond sleep and returns whether the condition came true, so callers must
// assert the result before reading what other threads wrote.
template <typename Condition>
bool WaitFor(Condition done) {
  return Net::Test::WaitUntil(done,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

RPCModel Call(std::string name, std::vector<Object> pars) {
  return RPCModel(NetCmd::CallRpc, std::move(name), std::move(pars));
}

class RoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RpcHelper::AddRpc(owner_, Object(first_), false, nullptr);
    RpcHelper::AddRpc(owner_, Object(second_), false, nullptr);
  }
  void Server(const RPCModel& model) {
    RpcHelper::Invoke(
        owner_, player_, model,
        [this](const RpcHelper::Records& r, const Object& p, const RPCModel& m) {
          RpcRoutes::ServerWork(owner_, r, p, m);
        },
        &RpcRoutes::ServerLog);
  }
  // Unlike the other two helpers this one passes an empty player, so a method that takes a player
  // must find it among the call's own arguments.
  void Client(const RPCModel& model) {
    RpcHelper::Invoke(
        owner_, Object(), model,
        [this](const RpcHelper::Records& r, const Object& p, const RPCModel& m) {
          RpcRoutes::ClientWork(owner_, r, p, m);
        },
        &RpcRoutes::ClientLog);
  }
  void PlayerCall(const RPCModel& model) {
    RpcHelper::Invoke(
        owner_, player_, model,
        [this](const RpcHelper::Records& r, const Object& p, const RPCModel& m) {
          RpcRoutes::PlayerWork(owner_, r, p, m);
        },
        &RpcRoutes::PlayerLog);
  }

  VentorEngine::LogCapture quietEngine_;
  Owner owner_;
  std::shared_ptr<Hero> first_ = std::make_shared<Hero>("a");
  std::shared_ptr<Hero> second_ = std::make_shared<Hero>("b");
  Object player_{std::make_shared<RpcTest::Player>("P1")};
};

TEST_F(RoutesTest, ServerPassesThePlayerFirstOnlyToSafeCallKinds) {
  Server(Call("Safe", {Object(1)}));
  Server(Call("Hit", {Object(2)}));
  Server(Call("OnThread", {Object(3)}));
  EXPECT_EQ(first_->journal.Lines(),
            (std::vector<std::string>{"a.Safe([P1],1)", "a.Hit(2)", "a.OnThread(3)"}));
  EXPECT_EQ(second_->journal.Lines(),
            (std::vector<std::string>{"b.Safe([P1],1)", "b.Hit(2)", "b.OnThread(3)"}));
  // The journals were filled before Drain, and nothing is left over: the server route ran these
  // three kinds directly.
  EXPECT_EQ(owner_.Drain(), 0);
}

TEST_F(RoutesTest, AFailingServerMethodIsLoggedAndTheOtherTargetsStillRun) {
  LogRecorder recorder;
  const RPCModel wrong = Call("Hit", {Object(std::string("not an int"))});
  Server(Call("Fail", {Object(1)}));
  Server(wrong);
  const auto texts = recorder.Texts();
  // Two calls to two heroes give four entries, so a failure in the first hero did not keep the
  // second from running.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "方法:Void Fail(Int32) " + Call("Fail", {Object(1)}).ToString() +
                          " 详细信息:System.Exception: boom");
  EXPECT_EQ(texts[1], texts[0]);
  // rfind with position 0 tests for a prefix. The wording after the exception type is left open.
  EXPECT_EQ(texts[2].rfind("方法:Void Hit(Int32) " + wrong.ToString() +
                               " 详细信息:System.InvalidCastException: ",
                           0),
            0u)
      << texts[2];
}

TEST_F(RoutesTest, SafeCallAsyncRunsOnThePoolWithThePlayerAndItsFailureIsLogged) {
  LogRecorder recorder;
  Server(Call("Async", {Object(5)}));
  Server(Call("AsyncFail", {Object(6)}));
  // The successful calls are awaited through the journals and the failing ones through the log, as
  // AsyncFail leaves its trace there. The logged signature starts with Object, the place of the
  // player.
  ASSERT_TRUE(WaitFor([&] {
    return first_->journal.Lines().size() == 1 && second_->journal.Lines().size() == 1 &&
           recorder.CountStartingWith("方法:Void AsyncFail(Object, Int32)") == 2;
  }));
  EXPECT_EQ(first_->journal.Lines(), std::vector<std::string>{"a.Async([P1],5)"});
  EXPECT_NE(first_->journal.Threads()[0], std::this_thread::get_id());
}

TEST_F(RoutesTest, ClientRunsThreadRpcAtOnceAndQueuesEveryOtherKind) {
  Client(Call("OnThread", {Object(1)}));
  EXPECT_EQ(first_->threadCalls.load(), 1);
  EXPECT_EQ(second_->threadCalls.load(), 1);
  for (const char* name : {"Safe", "Async", "Single"}) Client(Call(name, {player_, Object(2)}));
  Client(Call("Hit", {Object(3)}));
  EXPECT_EQ(first_->journal.Lines().size(), 1u);
  // Four queued calls for two heroes make eight. OnThread is not among them because it already
  // ran.
  EXPECT_EQ(owner_.Drain(), 8);
  EXPECT_EQ(first_->journal.Lines(),
            (std::vector<std::string>{"a.OnThread(1)", "a.Safe([P1],2)", "a.Async([P1],2)",
                                      "a.Single([P1],2)", "a.Hit(3)"}));
}

TEST_F(RoutesTest, PlayerRunsEveryKindAtOnceWithoutThePlayer) {
  // The player is given as an argument here because this route does not add player_ itself; the
  // server route would put it in front.
  PlayerCall(Call("Safe", {player_, Object(1)}));
  PlayerCall(Call("Hit", {Object(2)}));
  EXPECT_EQ(owner_.Drain(), 0);
  EXPECT_EQ(first_->journal.Lines(), (std::vector<std::string>{"a.Safe([P1],1)", "a.Hit(2)"}));
}

TEST_F(RoutesTest, AMethodReturningAValueRunsAndItsResultIsDropped) {
  Server(Call("Score", {Object(4)}));
  EXPECT_EQ(first_->journal.Lines(), std::vector<std::string>{"a.Score(4)"});
}

class SingleCallTest : public RoutesTest {
 protected:
  void SetUp() override {
    // The heroes must be registered before the engine host is started below.
    RoutesTest::SetUp();
    VentorEngine::Application::SetConfigPath(folder_.Path().string());
    Net::Config::detail::ResetConfig();
    // The temporary stream is closed at the end of this statement, so the setting is on disk
    // before the host starts. The path is set and the old configuration reset beforehand.
    std::ofstream(folder_.File("network.config")) << "mainThreadTick=False\n";
    Net::System::ThreadManager::Stop();
    Net::System::ThreadManager::IsRuning(false);
    VentorEngine::EngineHost::Start();
  }
  void TearDown() override {
    // The thread manager and the configuration are shared by the whole process, so both are put
    // back for later tests. This happens while the folder still exists, as members are destroyed
    // after TearDown.
    Net::System::ThreadManager::Stop();
    Net::System::ThreadManager::IsRuning(false);
    Net::Config::detail::ResetConfig();
    VentorEngine::Application::SetConfigPath("");
  }
  Net::Test::TempFolder folder_;
};

TEST_F(SingleCallTest, SingleCallRunsOnTheEventThreadWithThePlayerFirst) {
  // Checked first so that a missing event thread is reported here and not as a wait that runs out.
  ASSERT_TRUE(Net::Rt::NamedThread::Exists("事件线程"));
  Server(Call("Single", {Object(7)}));
  ASSERT_TRUE(WaitFor(
      [&] { return first_->journal.Lines().size() == 1 && second_->journal.Lines().size() == 1; }));
  EXPECT_EQ(first_->journal.Lines(), std::vector<std::string>{"a.Single([P1],7)"});
  EXPECT_EQ(first_->journal.Threads()[0], Net::System::ThreadManager::MainThread());
  EXPECT_EQ(second_->journal.Threads()[0], Net::System::ThreadManager::MainThread());
}

}  // namespace
