/*
 * Checks the server's life cycle: what Start sets up, what a failed Start or a Close must undo,
 * and what the periodic loops and lookups do in between. The fixture stops the scheduler's own
 * thread, so loop events and Invoke callbacks run on the test's thread when Pass is called.
 * Receive, send and scene tick threads are real, and their presence is checked by name. Most life
 * cycle tests count threads, hooks and loop events afterwards, because a leftover would disturb
 * the next Start.
 */
#include "network/server/ServerBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "platform/os/SocketException.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/NamedThread.h"
#include "support/WaitUntil.h"

namespace {

using Net::Server::Dataflow;
using Net::Server::NetPlayer;
using Net::System::ThreadManager;
using Net::Test::Drain;
using Net::Test::LogRecorder;
using Net::Test::TestServer;
using Net::Test::WaitFor;

// One scheduler pass of `ms` on the test thread: the loop events run here.
void Pass(std::uint32_t ms) { ThreadManager::Event().UpdateEvent(ms); }

// Receive threads carry a number behind their name, so they are matched by prefix. The other two
// are matched exactly.
bool AnyServerThread() {
  for (const auto& name : Net::Rt::NamedThread::Names())
    if (name == "SendDataHandle" || name == "SceneTickHandle" ||
        name.rfind("ProcessReceive", 0) == 0)
      return true;
  return false;
}

class ServerBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loop events are driven by Pass, not by an event thread.
    ThreadManager::Stop();
  }
};

// Events the server hooks into at Start; all must be back at the
// application's own handlers after a failed Start or a Close.
int HookCount(TestServer& s) {
  // With no handlers from the test the sum must return to 0, and with one it must return to 1. Log
  // is not part of the sum.
  return s.OnStartingHandle.Count() + s.OnStartupCompletedHandle.Count() +
         s.OnHasConnectHandle.Count() + s.OnRemoveClientHandle.Count() +
         s.OnOperationSyncHandle.Count() + s.OnRevdBufferHandle.Count() +
         s.OnReceiveFileHandle.Count() + s.OnRevdRTProgressHandle.Count() +
         s.OnSendRTProgressHandle.Count();
}

TEST_F(ServerBaseTest, SettingsTakeTheirDefaults) {
  TestServer s;
  EXPECT_EQ(s.Name, "Orlix");
  EXPECT_EQ(s.AreaName, "电信1区");
  EXPECT_EQ(s.SyncSceneTime, 33);
  EXPECT_EQ(s.LineUp, 5000);
  EXPECT_EQ(s.OnlineLimit, 2000);
  EXPECT_EQ(s.MainSceneName, "MainScene");
  EXPECT_EQ(s.frame(), 1);
  EXPECT_EQ(s.PackageSize, 5242880);
  EXPECT_EQ(s.HeartInterval, 2000);
  EXPECT_EQ(s.HeartLimit, 5);
  EXPECT_EQ(s.BeginUserID, 10000);
  EXPECT_EQ(s.MTU, 1300);
  EXPECT_EQ(s.RTO, 1000);
  EXPECT_EQ(s.MTPS, 1048576);
  EXPECT_EQ(s.PackageLength, 1000);
  EXPECT_EQ(s.LimitQueueCount, 65535);
  EXPECT_EQ(s.ReconnectionTimeout, 10000u);
  EXPECT_EQ(s.Version, 1);
  EXPECT_EQ(s.Password, Net::Wire::Framing::DefaultPassword);
  // The default may differ between machines, so only the lower bound is fixed.
  EXPECT_GE(s.MaxThread, 1);
  s.MD5CRC(true);
  // The head check takes 16 bytes with MD5 and 1 byte without, and frame() follows the switch at
  // once.
  EXPECT_EQ(s.frame(), 16);
  s.MD5CRC(false);
  EXPECT_EQ(s.frame(), 1);
  s.SetHeartTime(9, 700);
  EXPECT_EQ(s.HeartLimit, 9);
  EXPECT_EQ(s.HeartInterval, 700);
}

TEST_F(ServerBaseTest, StartTwiceFailsWithoutChangingTheRunningServer) {
  TestServer s;
  s.MaxThread = 1;
  s.Start(0);
  const auto port = s.Server->LocalEndPoint().Port;
  // Written out instead of EXPECT_THROW because the text of the exception is checked as well.
  try {
    s.Start(0);
    FAIL() << "second Start did not throw";
  } catch (const Net::Rt::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "服务器已经运行，不可重新启动，请先关闭后在重启服务器");
  }
  // The refusal must come before any step of Start touches the socket or the threads, so the port
  // stays the same.
  EXPECT_TRUE(s.IsRunServer);
  EXPECT_EQ(s.Server->LocalEndPoint().Port, port);
  EXPECT_TRUE(Net::Rt::NamedThread::Exists("SceneTickHandle"));
  s.Close();
}

TEST_F(ServerBaseTest, FailedStartUndoesEveryStepAndALaterStartWorks) {
  LogRecorder logs;
  Net::Os::UdpSocket holder;
  // Keeps its port bound until the test ends, which makes the Start on that port fail at the
  // socket.
  holder.Bind(Net::Os::IpEndPoint::Loopback(0));
  const auto taken = holder.LocalEndPoint().Port;

  TestServer s;
  s.MaxThread = 2;
  // Log lines may also come from server threads, so the list is guarded.
  std::mutex m;
  std::vector<std::string> order;
  s.OnStartingHandle.Add([&] {
    std::lock_guard lock(m);
    order.push_back("app");
  });
  s.Log.Add([&](const std::string& line) {
    std::lock_guard lock(m);
    if (line.find("服务器开始运行...") != std::string::npos) order.push_back("starting");
  });

  // Fails only after the starting handlers have run, so there are hooks and a log binding to undo.
  EXPECT_THROW(s.Start(taken), Net::Os::SocketException);
  EXPECT_FALSE(s.IsRunServer);
  EXPECT_EQ(s.Server, nullptr);
  EXPECT_EQ(TestServer::Instance(), nullptr);
  EXPECT_TRUE(s.ThreadNames().empty());
  EXPECT_FALSE(AnyServerThread());
  EXPECT_TRUE(s.ThreadGroups.empty());
  EXPECT_EQ(HookCount(s), 1) << "only the application's handler stays";
  {
    // The lock sits in a block of its own. The handlers take the same mutex during the next Start,
    // and holding it there would block that Start forever.
    std::lock_guard lock(m);
    ASSERT_EQ(order, (std::vector<std::string>{"app", "starting"}));
    order.clear();
  }
  // The server's Log is no longer bound to the log outputs.
  Net::Event::NDebug::Log("服务器开始运行... probe");
  {
    std::lock_guard lock(m);
    EXPECT_TRUE(order.empty());
  }

  s.Start(0);
  EXPECT_TRUE(s.IsRunServer);
  EXPECT_EQ(TestServer::Instance(), &s);
  {
    std::lock_guard lock(m);
    // Each entry appears once. A hook left over from the failed Start would have added a second
    // one.
    EXPECT_EQ(order, (std::vector<std::string>{"app", "starting"}));
  }
  EXPECT_EQ(logs.CountStartingWith("服务器启动成功!"), 1);
  s.Close();
  EXPECT_EQ(TestServer::Instance(), nullptr);
}

// The handler's own exception type must reach the caller unchanged after the clean-up. The one
// hook left is the throwing handler itself, which the test removes by its token before it starts
// again.
TEST_F(ServerBaseTest, AThrowingStartingHandlerUndoesTheStart) {
  TestServer s;
  s.MaxThread = 1;
  const auto token = s.OnStartingHandle.Add([] { throw Net::Rt::InvalidOperationException("no"); });
  EXPECT_THROW(s.Start(0), Net::Rt::InvalidOperationException);
  EXPECT_EQ(s.Server, nullptr);
  EXPECT_FALSE(s.IsRunServer);
  EXPECT_EQ(HookCount(s), 1);
  EXPECT_FALSE(AnyServerThread());
  s.OnStartingHandle.Remove(token);
  s.Start(0);
  EXPECT_NE(s.Server, nullptr);
  s.Close();
}

TEST_F(ServerBaseTest, ReceiveThreadsAreNamedAndGroupedByMaxThread) {
  struct Row {
    int maxThread;
    int expected;
  };
  // 0 counts as 1; 12 gives names longer than the kernel's 15 bytes.
  for (const Row row : {Row{4, 4}, Row{12, 12}, Row{0, 1}}) {
    SCOPED_TRACE(row.maxThread);
    TestServer s;
    s.MaxThread = row.maxThread;
    s.Start(0);
    // Stops here on a wrong size, so the loop below does not index past the end.
    ASSERT_EQ(static_cast<int>(s.ThreadGroups.size()), row.expected);
    EXPECT_EQ(s.ThreadGroupDict.Count(), row.expected);
    for (int i = 0; i < row.expected; ++i) {
      const auto& group = s.ThreadGroups[static_cast<std::size_t>(i)];
      const std::string name = "ProcessReceive" + std::to_string(i);
      // Ids count from 1 while the names count from 0, so ProcessReceive0 belongs to the group
      // with Id 1.
      EXPECT_EQ(group->Id, i + 1);
      EXPECT_EQ(group->Thread->Name(), name);
      EXPECT_TRUE(Net::Rt::NamedThread::Exists(name)) << name;
      // The dictionary finds a group by the id of its thread, and it must be the same object as in
      // the list.
      EXPECT_EQ(s.ThreadGroupDict[group->ThreadId.load()], group);
    }
    auto names = s.ThreadNames();
    // The two extra threads are the sender and the scene tick.
    EXPECT_EQ(static_cast<int>(names.size()), row.expected + 2);
    EXPECT_TRUE(Net::Rt::NamedThread::Exists("SendDataHandle"));
    EXPECT_TRUE(Net::Rt::NamedThread::Exists("SceneTickHandle"));
    // The loops run while the server runs.
    EXPECT_TRUE(WaitFor([&] { return s.revdLoopNum.load() > 0 && s.sendLoopNum.load() > 0; }));
    s.Close();
  }
}

TEST_F(ServerBaseTest, CloseEndsThreadsAndLoopEventsAndASecondCycleWorks) {
  LogRecorder logs;
  TestServer s;
  s.MaxThread = 2;
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    s.Start(0);
    // Copied before Close, so the ids can still be looked up afterwards.
    const auto ids = s.taskIDs;
    const char* names[] = {"DataTrafficHandler", "SyncVarHandler", "CheckOnLinePlayers"};
    for (int i = 0; i < 3; ++i) {
      auto event = ThreadManager::Event().GetEvent(ids[static_cast<std::size_t>(i)]);
      ASSERT_NE(event, nullptr);
      EXPECT_EQ(event->ToString(), names[i]);
    }
    ASSERT_NE(s.Scenes.Values().size(), 0u);
    s.Close();
    s.Close();  // idempotent
    EXPECT_FALSE(s.IsRunServer);
    EXPECT_EQ(s.Server, nullptr);
    EXPECT_FALSE(AnyServerThread());
    EXPECT_EQ(HookCount(s), 0);
    // Gives the scheduler one pass after Close before the events are looked up.
    Pass(1);
    for (auto id : ids) EXPECT_EQ(ThreadManager::Event().GetEvent(id), nullptr);
    // A body that still ran after Close would end its event.
    EXPECT_FALSE(s.DataTrafficHandler());
    EXPECT_FALSE(s.SyncVarHandler());
    EXPECT_FALSE(s.CheckOnLinePlayers());
  }
  // One line for each cycle although Close ran twice in both, so the second call logs nothing.
  EXPECT_EQ(logs.CountStartingWith("服务器已关闭！"), 2);
}

// A player whose scene tick closes the server: Close on a pool or tick
// thread, inside a scene update.
class ClosingPlayer : public NetPlayer {
 public:
  std::function<void()> onUpdate;
  void OnUpdate() override {
    // The scene calls this on each tick, also for a player that was given no callback.
    if (onUpdate) onUpdate();
  }
};

TEST_F(ServerBaseTest, CloseFromASceneUpdateOnAServerThreadEndsTheServer) {
  TestServer s;
  s.MaxThread = 1;
  s.Start(0);
  auto player = std::make_shared<ClosingPlayer>();
  std::atomic<bool> closed{false};
  // Set before the player enters the scene, because ticks may call it from then on. The exchange
  // lets only the first tick call Close, however many follow.
  player->onUpdate = [&] {
    if (!closed.exchange(true)) s.Close();
  };
  ASSERT_NE(s.SwitchScene(player, s.MainSceneName), nullptr);
  // The flag is raised before Close runs, so it alone does not show that the server has stopped.
  ASSERT_TRUE(WaitFor([&] { return closed.load() && !s.IsRunServer; }));
  // A thread cannot join itself, so a Close called from a server thread may return while that
  // thread is still running. The test therefore waits for the threads to go.
  ASSERT_TRUE(WaitFor([&] { return !AnyServerThread(); }));
  EXPECT_EQ(s.Server, nullptr);
  // The tick thread left behind is joined by the next Start.
  s.Start(0);
  s.Close();
}

TEST_F(ServerBaseTest, StatisticsAreReportedOnceASecondAndResetEvenWhenTheHandlerThrows) {
  LogRecorder logs;
  TestServer s;
  s.MaxThread = 1;
  // Needs no lock, because the handler runs on this thread inside Pass.
  std::vector<Dataflow> flows;
  s.OnNetworkDataTraffic.Add([&](const Dataflow& f) { flows.push_back(f); });
  s.Start(0);
  // The receive and send loops count passes of their own; start clean.
  Pass(1000);
  flows.clear();
  // Each call counts one receive and adds its bytes, so 10 and 20 are reported as 2 receives and
  // 30 bytes.
  s.SetRAC(10);
  s.SetRAC(20);
  s.sendAmount += 3;
  s.sendCount += 300;
  s.resolveAmount += 4;
  Pass(1000);
  ASSERT_EQ(flows.size(), 1u);
  EXPECT_EQ(flows[0].receiveNumber, 2);
  EXPECT_EQ(flows[0].receiveCount, 30);
  EXPECT_EQ(flows[0].sendNumber, 3);
  EXPECT_EQ(flows[0].sendCount, 300);
  EXPECT_EQ(flows[0].resolveNumber, 4);
  // The totals are not reset by a report. They stand at 30 and 300 here and grow to 35 and 307 in
  // the second round.
  EXPECT_EQ(flows[0].inflowTotal, 30);
  EXPECT_EQ(flows[0].outflowTotal, 300);

  s.OnNetworkDataTraffic.Add(
      [](const Dataflow&) { throw Net::Rt::InvalidOperationException("boom"); });
  s.SetRAC(5);
  s.sendCount += 7;
  Pass(1000);
  EXPECT_EQ(logs.CountStartingWith("流量统计异常:"), 1);
  // The counters must be cleared even though a handler threw, or the next report would count the
  // same traffic again.
  EXPECT_EQ(s.receiveAmount.load(), 0);
  EXPECT_EQ(s.receiveCount.load(), 0);
  EXPECT_EQ(s.sendCount.load(), 0);
  EXPECT_EQ(s.sendAmount.load(), 0);
  EXPECT_EQ(s.resolveAmount.load(), 0);
  EXPECT_EQ(s.inflowTotal.load(), 35);
  EXPECT_EQ(s.outflowTotal.load(), 307);
  s.Close();
}

TEST_F(ServerBaseTest, CheckOnLinePlayersDropsDisposedAndLoggedOutEntries) {
  TestServer s;
  auto online = s.AddLoggedIn(10001);
  auto loggedOut = s.AddLoggedIn(10002);
  auto disposed = s.AddLoggedIn(10003);
  loggedOut->Login = false;
  disposed->Dispose();
  // Called directly, as this server was never started. Only the player that is both logged in and
  // not disposed may stay.
  s.CheckOnLinePlayers();
  EXPECT_EQ(s.OnlinePlayers(), 1);
  std::shared_ptr<NetPlayer> kept;
  // Players are keyed by the user id written as text.
  EXPECT_TRUE(s.Players.TryGetValue("10001", kept));
  EXPECT_EQ(kept, online);
  EXPECT_EQ(s.Clients().size(), 1u);
  // The two players dropped from Players are still listed among the clients that are not logged
  // in.
  EXPECT_EQ(s.UnClients().size(), 2u);
  EXPECT_EQ(s.UnClientNumber(), 2);
}

TEST_F(ServerBaseTest, AnOverriddenDefaultSceneNamesTheMainScene) {
  class LobbyServer : public TestServer {
   public:
    ScenePtr OnAddDefaultScene() override {
      auto scene = std::make_shared<Net::Server::DefaultScene>();
      // The name comes from the override, and Start must copy it to MainSceneName. Otherwise
      // players would be sent to a main scene that does not exist.
      scene->Name = "Lobby";
      return scene;
    }
  };
  LobbyServer s;
  s.MaxThread = 1;
  s.Start(0);
  EXPECT_EQ(s.MainSceneName, "Lobby");
  EXPECT_TRUE(s.IsHasScene("Lobby"));
  s.Close();
}

TEST_F(ServerBaseTest, LookupsByEndpointUserIdAndSceneName) {
  TestServer s;
  auto player = s.AddLoggedIn(10001);
  auto room = s.CreateScene("Room");
  EXPECT_EQ(s[player->RemotePoint], player);
  // The explicit type picks the lookup by user id among the three index operators.
  EXPECT_EQ(s[std::int32_t{10001}], player);
  EXPECT_EQ(s[std::string("Room")], room);
  // An unknown key throws in all three forms and does not give back an empty pointer.
  EXPECT_THROW(s[std::int32_t{1}], Net::Rt::KeyNotFoundException);
  EXPECT_THROW(s[std::string("Nowhere")], Net::Rt::KeyNotFoundException);
  EXPECT_THROW(s[Net::Os::IpEndPoint::Loopback(1)], Net::Rt::KeyNotFoundException);
}

TEST_F(ServerBaseTest, StartResetsTheUserIdsAndInstallsTheDefaultCodecs) {
  TestServer s;
  s.MaxThread = 1;
  s.BeginUserID = 500;
  // A leftover id that Start must discard, so that numbering begins at BeginUserID with 500 and
  // 501.
  s.UserIDStack.Push(7);
  s.Start(0);
  EXPECT_EQ(s.UserIDStack.Count(), 0);
  EXPECT_EQ(s.GetCurrUserID(), 500);
  EXPECT_EQ(s.GetCurrUserID(), 501);

  const Net::Share::OperationList list(4, {Net::Share::Operation(100, 9)});
  // The codecs exist only after Start. Encoding and decoding again must keep the frame number and
  // the identity, and the call below must keep its name and argument.
  const auto opt = Net::System::MakeSharedBytes(s.OnSerializeOpt(list));
  const auto back = s.OnDeserializeOpt(opt, 0, static_cast<std::int32_t>(opt->size()));
  EXPECT_EQ(back.frame, 4u);
  ASSERT_NE(back.operations, nullptr);
  EXPECT_EQ(back.operations->at(0).identity, 9);

  const Net::Share::RPCModel call(1, "Go", {Net::Rt::Object(std::int32_t{3})});
  const auto rpc = Net::System::MakeSharedBytes(s.OnSerializeRpc(call));
  const auto data = s.OnDeserializeRpc(rpc, 0, static_cast<std::int32_t>(rpc->size()));
  EXPECT_EQ(data.name, "Go");
  ASSERT_EQ(data.pars.size(), 1u);
  EXPECT_EQ(data.pars[0].As<std::int32_t>(), 3);
  s.Close();
}

TEST_F(ServerBaseTest, TheReceiveFileChainEndsWithTheServersHook) {
  class Refusing : public TestServer {
   public:
    bool OnReceiveFile(PlayerPtr, const Net::Share::FileData&) override { return false; }
  };
  Refusing s;
  s.MaxThread = 1;
  bool seenByApp = false;
  // Added before Start, so the server's own hook is attached behind it. Both share the result by
  // reference and the last one to write wins.
  s.OnReceiveFileHandle.Add(
      [&](std::shared_ptr<NetPlayer>, const Net::Share::FileData&, bool& result) {
        seenByApp = true;
        result = true;
      });
  s.Start(0);
  // Starts as true and the application's handler sets true too, so a false can come only from the
  // server's hook.
  bool result = true;
  s.OnReceiveFileHandle.Invoke(nullptr, Net::Share::FileData(), result);
  EXPECT_TRUE(seenByApp);
  EXPECT_FALSE(result) << "the hook runs last and gives the result";
  s.Close();
}

TEST_F(ServerBaseTest, ConnectionHooksLogThePlayerAndLoginEntersTheMainScene) {
  LogRecorder logs;
  TestServer s;
  s.MaxThread = 1;
  s.Start(0);
  auto player = s.AddLoggedIn(10001);
  s.OnHasConnectHandle.Invoke(player);
  // Changes the text of the removal line: a redundant connection is logged as such.
  player->Redundant = true;
  s.OnRemoveClientHandle.Invoke(player);
  EXPECT_EQ(logs.CountStartingWith("[" + player->ToString() + " 127.0.0.1:10001]连接服务器!"), 1);
  EXPECT_EQ(logs.CountStartingWith("[" + player->ToString() + "]断开冗余连接!"), 1);
  // The player has no scene yet, so the hook must place it in the main scene.
  s.OnAddPlayerToScene(player);
  EXPECT_EQ(player->SceneName(), s.MainSceneName);
  s.Close();
}

// Six passes of 500 ms make 3 seconds. The form without a delay runs on each pass until its third
// call returns false. The one for 0.5 runs once. The repeating one is due after 1 and 2 seconds,
// and its second call returns false, so nothing runs at 3 seconds. None of this needs a started
// server.
TEST_F(ServerBaseTest, InvokeFormsRunInTheSchedulersPass) {
  TestServer s;
  int every = 0, once = 0, periodic = 0;
  s.Invoke([&] { return ++every < 3; });
  s.Invoke(0.5f, [&] { ++once; });
  s.Invoke(1.0f, [&] { return ++periodic < 2; });
  for (int i = 0; i < 6; ++i) Pass(500);
  EXPECT_EQ(every, 3);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(periodic, 2);
}

}  // namespace
