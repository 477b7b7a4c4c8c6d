// The client core against a scripted peer over loopback UDP: the identity
// loop, the heartbeat, loss and reconnection, closing, the send checks,
// the dispatch table and the owner operations of the registry. The event
// thread is stopped and the tests step the scheduler; deadlines read a
// ManualClock that the tests move.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/client/ClientBase.h"
#include "network/plugins/LumoKernel.h"
#include "network/rpc/RPCFun.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "network/sync/SyncVariable.h"
#include "platform/runtime/ManualClock.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvert.h"
#include "support/WaitUntil.h"

namespace ClientTest {

using Net::Client::ClientBase;
using Net::Client::Cmd;
using Net::Rt::Object;
using Net::Share::NetCmd;
using Net::Share::NetworkState;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;

// The golden identity reply: user id 10000, empty text, no adapter, flag 0,
// password 0, version 1.
const Bytes kReply{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01};

// A client with the reliable kernel installed as the datagram transport
// does, and access to what the tests look at.
class TestClient : public ClientBase {
 public:
  // Without the kernel argument the client has no reliable transport, so SendRT messages stay
  // countable in their queue. With it, the packets of the kernel leave through the ordinary Send
  // path as ReliableTransport records.
  explicit TestClient(bool kernel = false) {
    IsMultiThread = false;
    if (kernel) {
      auto lumo = std::make_shared<Net::Plugins::LumoKernel>(Net::Rt::Clock::System());
      // Captures the raw this pointer, so the kernel must not send after the client is gone.
      lumo->OnSender([this](const Net::System::SharedBytes& packet) {
        Send(Cmd(NetCmd::ReliableTransport), *packet);
      });
      Lumo(lumo);
    }
  }
  std::int32_t Resolved() const { return resolveAmount.load(); }
  std::int32_t Unreliable() const { return RpcModels()->Count(); }
  std::int32_t Reliable() const { return RtRpcModels()->Count(); }
  std::int32_t HeartEvent() const { return heartHandlerID.load(); }
  std::int32_t SendEvent() const { return sendHandlerID.load(); }
  void Flush() { SendDirect(); }
  void Operations() { SendOperations(); }
  // Removes what it returns, so a second call shows only messages queued since the first.
  std::vector<Net::Share::RPCModel> TakeReliable() {
    std::vector<Net::Share::RPCModel> out;
    Net::Share::RPCModel m;
    while (RtRpcModels()->TryDequeue(m)) out.push_back(m);
    return out;
  }
  void RevdProgress(std::int32_t value, std::int32_t count) { InvokeRevdRTProgress(value, count); }
  std::vector<Net::Share::RPCModel> TakeUnreliable() {
    std::vector<Net::Share::RPCModel> out;
    Net::Share::RPCModel m;
    while (RpcModels()->TryDequeue(m)) out.push_back(m);
    return out;
  }
  // Hit is described for TestClient and not for ClientBase, so the reflected type has to be the
  // derived one for calls to find it.
  const Net::Rt::Type* SelfType() const override { return Net::Rt::TypeOf<TestClient>(); }

  // Has no lock: the tests read it after calling NetworkTick themselves.
  std::vector<std::int32_t> hits;
  void Hit(std::int32_t v) { hits.push_back(v); }
};

// A target with one synchronised variable of a fixed id.
struct Bag {
  virtual ~Bag() = default;
  std::shared_ptr<Net::Share::SyncVariable<int>> v =
      std::make_shared<Net::Share::SyncVariable<int>>();
};

// Records of one command.
std::size_t Count(const std::vector<TestPeer::Record>& records, std::uint8_t cmd) {
  std::size_t n = 0;
  for (const auto& r : records) n += r.cmd == cmd ? 1 : 0;
  return n;
}

class ClientBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { Net::System::ThreadManager::Stop(); }

  // One scheduler pass that moves its clock by ms, then a 1 ms pass: the
  // scheduler's list order changes as other events go, so what one event
  // queued may leave with the send event of the next pass.
  static void Step(std::uint32_t ms) {
    // The two passes add up to ms + 1, so Step(1000) moves the scheduler by 1001 ms and Step(0) by
    // 1 ms. The fixture's ManualClock is separate and does not move here.
    Net::System::ThreadManager::Event().UpdateEvent(ms);
    Net::System::ThreadManager::Event().UpdateEvent(1);
  }

  // Connects to the peer and waits for the outcome.
  static bool ConnectTo(ClientBase& client, const TestPeer& peer) {
    // No outcome within ten seconds counts as a failed connect, just like an explicit false.
    auto task = client.Connect("127.0.0.1", peer.Port());
    auto outcome = task->Wait(std::chrono::seconds(10));
    return outcome.value_or(false);
  }

  static bool HasText(const Net::Test::LogRecorder& log, const std::string& part) {
    for (const auto& t : log.Texts())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }

  // 4,096 ms before the tick count wraps: every deadline crosses the wrap.
  std::shared_ptr<Net::Rt::ManualClock> clock = std::make_shared<Net::Rt::ManualClock>(0xFFFFF000u);
  // Built from clock and therefore declared after it; on teardown the scope ends before the clock
  // is released.
  Net::Rt::ScopedClock scoped{clock};
};

TEST_F(ClientBaseTest, FirstRequestAndTheAckOfTheReliableReplyLeaveBeforeAnyResend) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, true);
  TestClient client(true);
  ASSERT_TRUE(ConnectTo(client, peer));
  const auto datagrams = peer.Datagrams();
  ASSERT_FALSE(datagrams.empty());
  EXPECT_EQ(datagrams[0], (Bytes{0x82, 0x4A, 0x12, 0x01, 0x01, 0x00}));
  EXPECT_EQ(client.UID(), 10000);
  EXPECT_EQ(client.PreUserId(), 10000);
  EXPECT_EQ(client.NetworkState(), NetworkState::Connected);
  // The kernel's acknowledgement was queued while the handshake ran; the
  // first send tick takes it out.
  const int before = peer.KernelPackets();
  // Kernel packets are counted against the value taken after the handshake, and the scheduler is
  // stepped until one more arrives.
  EXPECT_TRUE(Net::Test::WaitUntil([&] { return peer.KernelPackets() > before; }, [] { Step(1); }));
  // The peer has sent its reliable reply once. A second packet would mean that it had to resend
  // because the acknowledgement came too late.
  EXPECT_EQ(peer.SentKernelPackets(), 1);
}

TEST_F(ClientBaseTest, ASilentServerGetsEightRequestsAndTheConnectFailsAt8000Ms) {
  TestPeer peer;
  TestClient client;
  Net::Test::LogRecorder log;
  std::vector<std::string> order;
  client.OnConnectFailedHandle.Add([&] { order.push_back("failed"); });
  auto task = client.Connect("127.0.0.1", peer.Port(),
                             [&](bool ok) { order.push_back(ok ? "true" : "false"); });
  // Waits for request i before moving the clock, so the connect loop has reached its next pause
  // when time passes. Seven steps of 1000 and one of 999 give 7,999 ms.
  for (std::size_t i = 1; i <= 8; ++i) {
    ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return Count(r, NetCmd::Identify) == i; }));
    EXPECT_FALSE(task->IsCompleted());
    clock->Advance(i < 8 ? 1000 : 999);
  }
  // 7,999 ms: still waiting, no ninth request.
  EXPECT_FALSE(task->Wait(std::chrono::milliseconds(50)).has_value());
  // The last millisecond completes 8,000 and ends the attempt.
  clock->Advance(1);
  EXPECT_EQ(task->Wait(std::chrono::seconds(10)), std::optional<bool>(false));
  EXPECT_EQ(peer.Records(NetCmd::Identify).size(), 8u);
  EXPECT_TRUE(HasText(log, "uid赋值失败!"));
  EXPECT_TRUE(HasText(log, "连接失败原因:"));
  EXPECT_EQ(client.NetworkState(), NetworkState::ConnectFailed);
  // The state event and the result arrive in one posted action.
  EXPECT_EQ(client.WorkerQueue.Count(), 1);
  // Until this tick neither handler has run; the single posted action then raises the failure
  // event before it calls the result callback.
  client.NetworkTick();
  EXPECT_EQ(order, (std::vector<std::string>{"failed", "false"}));
}

TEST_F(ClientBaseTest, ConnectWhileConnectingAndCloseDuringTheLoop) {
  TestPeer peer;
  TestClient client;
  Net::Test::LogRecorder log;
  auto first = client.Connect("127.0.0.1", peer.Port());
  bool called = false;
  // The second attempt is answered false at once, does not call its callback and leaves the first
  // attempt running.
  auto second = client.Connect("127.0.0.1", peer.Port(), [&](bool) { called = true; });
  EXPECT_EQ(second->Wait(std::chrono::milliseconds(0)), std::optional<bool>(false));
  EXPECT_FALSE(called);
  EXPECT_TRUE(HasText(log, "连接服务器中,请稍等..."));
  // Makes sure the request loop is under way before Close interrupts it. An attempt cut off like
  // this ends as ConnectFailed, not ConnectClosed.
  ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return !r.empty(); }));
  client.Close();
  EXPECT_EQ(first->Wait(std::chrono::seconds(10)), std::optional<bool>(false));
  EXPECT_TRUE(HasText(log, "客户端调用Close!"));
  EXPECT_EQ(client.NetworkState(), NetworkState::ConnectFailed);
}

TEST_F(ClientBaseTest, ASuccessfulConnectRaisesTheStateEventThenTheResult) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  std::vector<std::string> order;
  client.OnConnectedHandle.Add([&] { order.push_back("connected"); });
  auto task = client.Connect("127.0.0.1", peer.Port(),
                             [&](bool ok) { order.push_back(ok ? "true" : "false"); });
  ASSERT_EQ(task->Wait(std::chrono::seconds(10)), std::optional<bool>(true));
  // A count of one shows that the event and the result share an action, so no other posted work
  // can come between them.
  ASSERT_EQ(client.WorkerQueue.Count(), 1);
  client.NetworkTick();
  EXPECT_EQ(order, (std::vector<std::string>{"connected", "true"}));
}

TEST_F(ClientBaseTest, HeartbeatsAtTicksSixToNineLossAtTenReconnectAtElevenWithTheOldUserId) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  std::vector<std::string> events;
  client.OnConnectLostHandle.Add([&] { events.push_back("lost"); });
  client.OnTryToConnectHandle.Add([&] { events.push_back("try"); });
  client.OnReconnectHandle.Add([&] { events.push_back("reconnect"); });
  ASSERT_TRUE(ConnectTo(client, peer));
  // Drops the handshake records so that the counts below start at zero.
  peer.Clear();
  for (int tick = 1; tick <= 9; ++tick) {
    SCOPED_TRACE(tick);
    Step(1000);
    // Tick 6 expects 1 heartbeat and tick 9 expects 4. The wait compares for equality, so a
    // surplus heartbeat fails it as well.
    const std::size_t expected = tick <= 5 ? 0 : static_cast<std::size_t>(tick - 5);
    ASSERT_TRUE(
        peer.WaitFor([&](const auto& r) { return Count(r, NetCmd::SendHeartbeat) == expected; }));
    EXPECT_EQ(client.NetworkState(), NetworkState::Connected);
  }
  // Tick ten declares the loss instead of sending a fifth heartbeat; the peer was not set to
  // answer the first four.
  Step(1000);
  EXPECT_EQ(client.NetworkState(), NetworkState::ConnectLost);
  EXPECT_FALSE(client.Connected());
  Step(1000);
  EXPECT_EQ(client.CurrReconnect(), 1);
  ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return Count(r, NetCmd::Identify) > 0; }));
  // The request now carries the previous user id: 0x10, 0x27 read low byte first is 0x2710 =
  // 10000.
  EXPECT_EQ(peer.Records(NetCmd::Identify)[0].body, (Bytes{0x02, 0x10, 0x27}));
  EXPECT_EQ(peer.Records(NetCmd::SendHeartbeat).size(), 4u);
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.NetworkState() == NetworkState::Reconnect; },
                                   [] {}));
  EXPECT_EQ(client.CurrReconnect(), 0);
  // After a successful reconnect the heartbeat event must be back at its normal period of 1000 ms.
  EXPECT_EQ(Net::System::ThreadManager::Event().GetEvent(client.HeartEvent())->timeMax.load(),
            1000u);
  // The events are posted actions, so the test has to keep ticking until the three have been
  // delivered.
  ASSERT_TRUE(
      Net::Test::WaitUntil([&] { return events.size() >= 3; }, [&] { client.NetworkTick(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"lost", "try", "reconnect"}));
  // Closing a reconnected client tells the server nothing.
  peer.Clear();
  client.Close();
  // A negative check: the predicate has to stay false for the full 200 ms.
  EXPECT_FALSE(
      peer.WaitFor([&](const auto& r) { return !r.empty(); }, std::chrono::milliseconds(200)));
  EXPECT_EQ(client.NetworkState(), NetworkState::ConnectClosed);
}

TEST_F(ClientBaseTest, AReconnectStartsTheKernelOverWithTheServersNewChannel) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, true);
  TestClient client(true);
  ASSERT_TRUE(ConnectTo(client, peer));
  // The new socket is a new endpoint: the peer's kernel for it sends its
  // reply as package 0, which only a kernel that started over accepts.
  for (int tick = 0; tick < 11; ++tick) Step(1000);
  // The eleven passes cover the loss at the tenth and the reconnect at the eleventh. Reaching the
  // Reconnect state shows that the second reliable reply was accepted.
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.NetworkState() == NetworkState::Reconnect; },
                                   [] {}));
  EXPECT_EQ(client.UID(), 10000);
}

TEST_F(ClientBaseTest, TheAckOfTheReplyAfterAReconnectSurvivesTheQueueReset) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, true);
  TestClient client(true);
  ASSERT_TRUE(ConnectTo(client, peer));
  // Lets the first handshake's acknowledgement arrive before the baseline is taken; otherwise it
  // could be mistaken for the second one.
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return peer.KernelPackets() > 0; }, [] { Step(1); }));
  const int before = peer.KernelPackets();
  for (int tick = 0; tick < 11; ++tick) Step(1000);
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.NetworkState() == NetworkState::Reconnect; },
                                   [] {}));
  // The new kernel acknowledged the second reply during the handshake; a
  // send tick takes that out (the client's own threads may already have),
  // before the peer has any cause to resend.
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return peer.KernelPackets() > before; }, [] { Step(1); }));
  // One reliable reply for each of the two handshakes, with no resend of either.
  EXPECT_EQ(peer.SentKernelPackets(), 2);
}

TEST_F(ClientBaseTest, ReconnectingGivesUpAfterReconnectCount) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  client.ReconnectCount = 2;
  int failed = 0;
  client.OnConnectFailedHandle.Add([&] { ++failed; });
  ASSERT_TRUE(ConnectTo(client, peer));
  client.NetworkTick();
  // From here on the peer ignores identity requests, so each reconnect attempt can end only by its
  // timeout.
  peer.ReplyToIdentity(std::nullopt);
  for (int tick = 0; tick < 10; ++tick) Step(1000);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    peer.Clear();
    // The first attempt starts on the next 1000 ms pass. The second is stepped by 2000 ms, after
    // the first has failed.
    Step(attempt == 1 ? 1000 : 2000);
    ASSERT_EQ(client.NetworkState(), NetworkState::TryToConnect);
    // The attempt must have sent its request before the clock jumps, so that the 8,000 ms fall
    // inside its waiting time.
    ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return Count(r, NetCmd::Identify) > 0; }));
    clock->Advance(8000);
    // Only an attempt with another one left rests in TryToConnectFailed. The last one goes on to
    // ConnectClosed, which is awaited after the loop.
    if (attempt == 1) {
      ASSERT_TRUE(Net::Test::WaitUntil(
          [&] { return client.NetworkState() == NetworkState::TryToConnectFailed; }, [] {}));
    }
  }
  ASSERT_TRUE(Net::Test::WaitUntil(
      [&] { return client.NetworkState() == NetworkState::ConnectClosed; }, [] {}));
  client.NetworkTick();
  // Two attempts failed, but the failure event is raised once, when the client gives up.
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(client.IsOpenClient());
}

TEST_F(ClientBaseTest, CloseFromConnectedSendsOneDisconnect) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  peer.Clear();
  const int sleeps = clock->SleepCount();
  client.Close();
  EXPECT_EQ(clock->SleepCount(), sleeps + 1);  // the pause reads the injectable clock
  ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return !r.empty(); }));
  EXPECT_EQ(peer.Datagrams()[0], (Bytes{0xE3, 0x4A, 0x16, 0x00}));
  // Close clears the current user id but keeps the previous one, and the closed client no longer
  // stands as the shared instance.
  EXPECT_EQ(client.UID(), 0);
  EXPECT_EQ(client.PreUserId(), 10000);
  EXPECT_EQ(ClientBase::Instance(), nullptr);
}

TEST_F(ClientBaseTest, DisconnectTellsTheServerAndTheHeartbeatReconnects) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  int disconnects = 0;
  client.OnDisconnectHandle.Add([&] { ++disconnects; });
  ASSERT_TRUE(ConnectTo(client, peer));
  peer.Clear();
  client.Disconnect(false);
  EXPECT_EQ(client.NetworkState(), NetworkState::Disconnect);
  EXPECT_FALSE(client.Connected());
  // Unlike Close, Disconnect leaves the client open, and this is what lets the heartbeat start a
  // reconnect later.
  EXPECT_TRUE(client.IsOpenClient());
  ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return !r.empty(); }));
  EXPECT_EQ(peer.Datagrams()[0], (Bytes{0xE3, 0x4A, 0x16, 0x00}));
  client.NetworkTick();
  EXPECT_EQ(disconnects, 1);
  // The first tick past HeartLimit starts reconnecting.
  for (int tick = 1; tick <= 5; ++tick) Step(1000);
  // Five passes change nothing; the sixth starts the attempt, sooner than the eleven passes that a
  // silent loss takes.
  EXPECT_EQ(client.NetworkState(), NetworkState::Disconnect);
  Step(1000);
  EXPECT_EQ(client.CurrReconnect(), 1);
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.NetworkState() == NetworkState::Reconnect; },
                                   [] {}));
}

TEST_F(ClientBaseTest, DestroyingAClosedClientDoesNotPause) {
  {
    TestPeer peer;
    peer.ReplyToIdentity(kReply, false);
    auto c = std::make_unique<TestClient>();
    ASSERT_TRUE(ConnectTo(*c, peer));
    c->Close();
    // Read after Close, which pauses once itself, so any further sleep would come from the
    // destructor.
    const int sleeps = clock->SleepCount();
    c.reset();
    EXPECT_EQ(clock->SleepCount(), sleeps);
  }
}

TEST_F(ClientBaseTest, APingIsEchoedBeforeTheHandshake) {
  TestPeer peer;
  TestClient client;
  auto task = client.Connect("127.0.0.1", peer.Port());
  ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return !r.empty(); }));
  const Bytes stamp{1, 2, 3, 4};
  peer.SendRecord(NetCmd::Ping, stamp);
  // The echo has to be in the unreliable queue before the clock moves; otherwise the next round of
  // the connect loop could leave without it.
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.Unreliable() > 0; }, [] {}));
  // No scheduler pass is made in this test. The extra second lets the connect loop go round again,
  // and the queued echo leaves with it.
  clock->Advance(1000);
  ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return Count(r, NetCmd::PingCallback) > 0; }));
  EXPECT_EQ(peer.Records(NetCmd::PingCallback)[0].body, stamp);
  client.Close();
  // Close ends the pending attempt; the wait lets it finish before the client is destroyed.
  task->Wait(std::chrono::seconds(10));
}

TEST_F(ClientBaseTest, DispatchTable) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  client.NetworkTick();
  Net::Test::LogRecorder log;
  // A raw ThreadRpc with no handler is dropped, not posted.
  {
    const int before = client.Resolved();
    peer.SendRecord(NetCmd::ThreadRpc, {9});
    // The resolved counter shows that the record was handled. Without it an empty worker queue
    // could just mean that nothing had arrived yet.
    ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.Resolved() > before; }, [] { Step(0); }));
    EXPECT_EQ(client.WorkerQueue.Count(), 0);
  }
  std::vector<std::string> seen;
  client.OnReceiveDataHandle.Add(
      [&](const Net::Share::RPCModel& m) { seen.push_back("data" + std::to_string(m.cmd)); });
  client.OnWhenQueuing.Add([&](std::int32_t total, std::int32_t position) {
    seen.push_back("queue" + std::to_string(total) + "/" + std::to_string(position));
  });
  client.OnServerFull.Add([&] { seen.push_back("full"); });
  client.OnP2PCallback.Add([&](const Net::Os::IpEndPoint& p) { seen.push_back(p.ToString()); });
  struct Row {
    std::uint8_t cmd;
    Bytes body;
    std::vector<std::string> expected;
  };
  // The number after "data" is the command byte. In the bodies, 0x05 and 0x02 become queue5/2, and
  // 0x39, 0x30 read low byte first is 0x3039 = port 12345.
  const Row rows[] = {
      {NetCmd::CallRpc, {7}, {"data1"}},
      {NetCmd::ThreadRpc, {7}, {"data10"}},  // at once, on the receiving thread
      {NetCmd::QuitGame, {}, {"data11"}},
      {40, {1, 2}, {"data40"}},
      {NetCmd::QueueUp, {0x01, 0x05, 0x01, 0x02}, {"queue5/2"}},
      {NetCmd::ServerFull, {}, {"full"}},
      {NetCmd::P2P, {0x04, 0x7F, 0x00, 0x00, 0x01, 0x02, 0x39, 0x30}, {"127.0.0.1:12345"}},
      // Malformed bodies take the logged path; the client goes on.
      {NetCmd::P2P, {0x04, 0x7F, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x01}, {}},
      {NetCmd::PingCallback, {1, 2}, {}},
      {NetCmd::QueueUp, {0x09}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.cmd));
    seen.clear();
    const int before = client.Resolved();
    peer.SendRecord(row.cmd, row.body);
    ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.Resolved() > before; }, [] { Step(0); }));
    // Posted handlers run here. The ThreadRpc row has already added its text by then, and the tick
    // must not add it again.
    client.NetworkTick();
    EXPECT_EQ(seen, row.expected);
  }
  EXPECT_TRUE(client.Connected());
}

TEST_F(ClientBaseTest, ARemoteCallReachesItsMethodAtNetworkTick) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  client.UseVentorThread = true;  // only the test runs NetworkTick
  ASSERT_TRUE(ConnectTo(client, peer));
  Net::Share::RPCModel call(NetCmd::CallRpc, std::string("Hit"), {Object(std::int32_t{42})});
  const Bytes body = Net::Serialize::NetConvert::Serialize(call);
  // Replaces the first two bytes of a raw record by 'D' and the command and keeps the rest, so the
  // body is decoded as a serialized call instead of being handed over as raw data.
  Bytes record{'D', NetCmd::CallRpc};
  const Bytes raw = TestPeer::RawRecord(NetCmd::CallRpc, body);
  record.insert(record.end(), raw.begin() + 2, raw.end());
  const int before = client.Resolved();
  peer.SendDatagram(TestPeer::Datagram(record));
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client.Resolved() > before; }, [] { Step(0); }));
  // The record has been resolved but the method has not run: arrival only queues the call.
  EXPECT_TRUE(client.hits.empty());
  client.NetworkTick();
  EXPECT_EQ(client.hits, std::vector<std::int32_t>{42});
  // A local call goes the same way without the network.
  client.DispatchRpc("Hit", {Object(std::int32_t{7})});
  client.NetworkTick();
  EXPECT_EQ(client.hits, (std::vector<std::int32_t>{42, 7}));
}

TEST_F(ClientBaseTest, AFailingCallIsLoggedAndTheTickGoesOn) {
  TestClient client;
  // The inner shared_ptr is empty and merely lends its ownership, so the result points at the
  // client on the stack without owning it. Releasing the object therefore never deletes the
  // client.
  client.AddRpc(Object::FromBox(Net::Rt::TypeOf<TestClient>(),
                                std::shared_ptr<void>(std::shared_ptr<void>(), &client)));
  Net::Test::LogRecorder log;
  // The first call lacks its argument and the second is valid. Both are handled in one tick, so a
  // recorded 3 proves that the failure did not end the loop.
  client.DispatchRpc("Hit", {});
  client.DispatchRpc("Hit", {Object(std::int32_t{3})});
  client.NetworkTick();
  EXPECT_TRUE(
      HasText(log, "参数不匹配! 请检查服务器Send或SendRT时的参数是否与Hit方法的参数类型一致?"));
  EXPECT_EQ(client.hits, std::vector<std::int32_t>{3});
}

TEST_F(ClientBaseTest, TrafficIsReportedEachSecondAndTheCountersStartOver) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  std::vector<Net::Server::Dataflow> flows;
  client.OnNetworkDataTraffic.Add([&](const Net::Server::Dataflow& f) { flows.push_back(f); });
  ASSERT_TRUE(ConnectTo(client, peer));
  // Uses UpdateEvent directly because Step would add 1 ms each time; this way exactly two periods
  // of 1000 ms pass.
  Net::System::ThreadManager::Event().UpdateEvent(1000);
  Net::System::ThreadManager::Event().UpdateEvent(1000);
  ASSERT_EQ(flows.size(), 2u);
  // The identity request (6 bytes) and its reply (14 bytes).
  EXPECT_EQ(flows[0].sendNumber, 1);
  EXPECT_EQ(flows[0].sendCount, 6);
  EXPECT_EQ(flows[0].receiveNumber, 1);
  EXPECT_EQ(flows[0].receiveCount, 14);
  // The second period saw no traffic, so its own counter is 0 while the totals still hold the 6
  // and 14 bytes of the first.
  EXPECT_EQ(flows[1].sendCount, 0);
  EXPECT_EQ(flows[1].outflowTotal, 6);
  EXPECT_EQ(flows[1].inflowTotal, 14);
}

TEST_F(ClientBaseTest, ActionsPostedDuringANetworkTickWaitForTheNext) {
  TestClient client;
  int runs = 0;
  // The inner action is posted while the outer one runs. Were it taken in the same tick, an action
  // that reposts itself would keep the tick from ending.
  client.InvokeInMainThread([&] {
    ++runs;
    client.InvokeInMainThread([&] { ++runs; });
  });
  client.NetworkTick();
  EXPECT_EQ(runs, 1);
  client.NetworkTick();
  EXPECT_EQ(runs, 2);
}

TEST_F(ClientBaseTest, AVersionMismatchPostsOnUpdateVersionAndConnects) {
  TestPeer peer;
  // Equal to kReply except for the last byte, the version, which is 2 here. The mismatch is
  // reported through the event and does not refuse the connection.
  peer.ReplyToIdentity(Bytes{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02}, false);
  TestClient client;
  std::vector<int> versions;
  client.OnUpdateVersion.Add([&](std::int32_t v) { versions.push_back(v); });
  ASSERT_TRUE(ConnectTo(client, peer));
  client.NetworkTick();
  EXPECT_EQ(versions, std::vector<int>{2});
  EXPECT_EQ(client.UID(), 10000);
}

TEST_F(ClientBaseTest, TheReconnectTokenAfterTheVersionIsKept) {
  TestPeer peer;
  Bytes reply = kReply;
  reply.push_back(0x01);
  reply.push_back(0x10);
  // Sixteen bytes numbered 0 to 15, so the last one checked below also shows that nothing was
  // shifted or cut off.
  for (std::uint8_t i = 0; i < 16; ++i) reply.push_back(i);
  peer.ReplyToIdentity(reply, false);
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  EXPECT_EQ(client.ReconnectToken().size(), 16u);
  EXPECT_EQ(client.ReconnectToken()[15], 15);
}

TEST_F(ClientBaseTest, SetHeartTimeAndSendIntervalRetimeTheirEvents) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  auto& scheduler = Net::System::ThreadManager::Event();
  auto send = scheduler.GetEvent(client.SendEvent());
  ASSERT_NE(send, nullptr);
  const auto due = send->time.load();
  client.SendInterval(25);
  EXPECT_EQ(send->timeMax.load(), 25u);
  // A new send interval changes the period only; the wait already running ends when it was due.
  EXPECT_EQ(send->time.load(), due);
  client.SetHeartTime(3, 400);
  auto heart = scheduler.GetEvent(client.HeartEvent());
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->timeMax.load(), 400u);
  // SetHeartTime, in contrast, also restarts the running wait: the next beat is due 400 ms from
  // the scheduler's present time.
  EXPECT_EQ(heart->time.load(), scheduler.time.load() + 400);
  EXPECT_EQ(client.HeartLimit.load(), 3);
}

TEST_F(ClientBaseTest, SendChecks) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  // Not connected: dropped without a line.
  {
    Net::Test::LogRecorder log;
    client.Send(Cmd(NetCmd::OtherCmd), Bytes{1});
    EXPECT_EQ(client.Unreliable(), 0);
    EXPECT_TRUE(log.Texts().empty());
  }
  ASSERT_TRUE(ConnectTo(client, peer));
  Net::Test::LogRecorder log;
  // One byte above 65507, the largest UDP payload over IPv4: 65535 less 20 bytes of IP header and
  // 8 of UDP header.
  client.Send(Cmd(NetCmd::OtherCmd), Bytes(65508, 1));
  EXPECT_EQ(client.Unreliable(), 0);
  EXPECT_TRUE(HasText(log, "数据太大，请分段发送!"));
  client.Send(Cmd(NetCmd::OtherCmd), Bytes(65507, 1));
  EXPECT_EQ(client.Unreliable(), 1);
  // The message passed the check in Send at exactly 65507 bytes, yet it is still refused when the
  // queue is flushed, with a different text.
  client.Flush();
  EXPECT_TRUE(HasText(log, "数据过大, 请使用SendRT发送..."));
  // The reliable bound: LimitQueueCount pieces of MTU bytes.
  client.LimitQueueCount = 3;
  // 5,199 bytes hold 3 whole pieces of 1300 and are accepted at a limit of 3. The next message has
  // 5,200 bytes, which makes 4 pieces, and is dropped.
  client.SendRT(Cmd(NetCmd::OtherCmd), Bytes(3 * 1300 + 1299, 1));
  EXPECT_EQ(client.Reliable(), 1);
  client.SendRT(Cmd(NetCmd::OtherCmd), Bytes(4 * 1300, 1));
  EXPECT_EQ(client.Reliable(), 1);
  // The two small calls raise the reliable queue from 1 to 3, which equals LimitQueueCount. From
  // there SendRT drops and logs, while the unreliable queue still has room.
  client.SendRT(std::string("A"), {});
  client.SendRT(Net::Share::MethodHash(5), {});
  EXPECT_EQ(client.Reliable(), 3);
  EXPECT_FALSE(client.CheckSendRT());
  EXPECT_TRUE(client.CheckSend());
  client.SendRT(std::string("B"), {});
  EXPECT_EQ(client.Reliable(), 3);
  EXPECT_TRUE(HasText(log, "数据缓存列表超出限制!"));
}

TEST_F(ClientBaseTest, OperationsLeaveInBatchesOf500) {
  struct Row {
    int operations;
    std::vector<std::size_t> batches;
  };
  const Row rows[] = {{500, {500}}, {501, {500, 1}}, {1000, {500, 500}}, {1001, {500, 500, 1}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operations);
    TestClient client;
    std::vector<std::size_t> batches;
    // Stands in for the real serializer: it notes the size of each batch and returns one byte, so
    // the operations need no codec and no connection.
    client.OnSerializeOPT([&](const Net::Share::OperationList& list) {
      EXPECT_EQ(list.frame, 0u);
      batches.push_back(list.operations->size());
      return Bytes{1};
    });
    for (int i = 0; i < row.operations; ++i) client.AddOperation(Net::Share::Operation(7));
    client.Operations();
    for (auto& m : client.TakeUnreliable()) EXPECT_EQ(m.cmd, NetCmd::OperationSync);
    // 1,001 operations give 500, 500 and 1, while 1,000 give two full batches and no empty third
    // one.
    EXPECT_EQ(batches, row.batches);
    EXPECT_EQ(client.OperationCount(), 0);
  }
}

TEST_F(ClientBaseTest, AWrongMd5PasswordIsRefusedByThePeer) {
  TestPeer peer(true, 123456789);
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  client.MD5CRC(true);
  client.Password(987654321);
  auto task = client.Connect("127.0.0.1", peer.Port());
  // The clock is never moved, so the attempt cannot time out and stays undecided as long as no
  // reply comes.
  EXPECT_FALSE(task->Wait(std::chrono::milliseconds(300)).has_value());
  // Datagrams did reach the peer but yielded no record, which separates a refused checksum from a
  // client that sent nothing.
  EXPECT_FALSE(peer.Datagrams().empty());
  EXPECT_TRUE(peer.Records().empty());
  client.Close();
  task->Wait(std::chrono::seconds(10));
}

TEST_F(ClientBaseTest, TheAdapterNamedInTheReplyIsInstalled) {
  struct Row {
    std::string name;
    bool connects;
  };
  const Row rows[] = {{"Net.Adapter.SerializeAdapter2", true}, {"Game.NoSuchAdapter", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPeer peer;
    // The sixth byte is the length of the adapter name, followed by a zero byte and the name. The
    // password added afterwards is 0x4E, 0x61, 0xBC, low byte first: 0xBC614E = 12345678.
    Bytes reply{0x02, 0x10, 0x27, 0x00, 0x02, static_cast<std::uint8_t>(row.name.size()), 0x00};
    reply.insert(reply.end(), row.name.begin(), row.name.end());
    // Flag 1, password 12345678, version 1.
    for (std::uint8_t b : {0x01, 0x03, 0x4E, 0x61, 0xBC, 0x01, 0x01}) reply.push_back(b);
    peer.ReplyToIdentity(reply, false);
    TestClient client;
    Net::Test::LogRecorder log;
    auto task = client.Connect("127.0.0.1", peer.Port());
    // The unknown adapter makes the connect fail without any movement of the clock, so the reply
    // itself ends the attempt and not the 8,000 ms limit.
    if (!row.connects) {
      ASSERT_TRUE(peer.WaitFor([&](const auto& r) { return !r.empty(); }));
    }
    EXPECT_EQ(task->Wait(std::chrono::seconds(10)), std::optional<bool>(row.connects));
    if (row.connects) {
      auto adapter = client.SerializeAdapter();
      ASSERT_NE(adapter, nullptr);
      EXPECT_TRUE(adapter->IsEncrypt);
      EXPECT_EQ(adapter->Password, 12345678);
    } else {
      EXPECT_TRUE(HasText(log, "连接失败原因:"));
    }
    // The password must not appear in any log line, whether the adapter was installed or refused.
    for (const auto& t : log.Texts()) EXPECT_EQ(t.find("12345678"), std::string::npos);
  }
}

TEST_F(ClientBaseTest, TheSyncVarEventSendsChangedVariablesReliably) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  TestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  auto bag = std::make_shared<Bag>();
  // Set before AddRpc because registration files the variable under its id.
  bag->v->id = 5;
  client.AddRpc(Object(bag));
  ASSERT_TRUE(client.SyncVarDic().ContainsKey(5));
  // Empties the reliable queue so that what follows comes from the change of value alone.
  client.TakeReliable();
  bag->v->Value(7);
  // Assigning the value sends nothing by itself; the scheduler event compares and queues it during
  // this pass.
  Step(0);
  const auto sent = client.TakeReliable();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cmd, NetCmd::SyncVarP2P);
  EXPECT_FALSE(sent[0].kernel);
  EXPECT_EQ(*sent[0].Buffer(), (Bytes{0x01, 0x05, 0x01, 0x01, 0x07}));
  // Unchanged: nothing more.
  Step(0);
  EXPECT_TRUE(client.TakeReliable().empty());
}

TEST_F(ClientBaseTest, ReliableProgressIsPostedAndTheLogEventBindsAllThreeOutputs) {
  TestClient client;
  std::vector<float> progress;
  client.RevdProgress(1, 4);  // no handler: nothing posted
  EXPECT_EQ(client.WorkerQueue.Count(), 0);
  client.OnRevdRTProgress([&](const Net::Share::RTProgress& p) {
    EXPECT_TRUE(p.name.empty());
    EXPECT_EQ(p.state, Net::Share::RTState::Sending);
    progress.push_back(p.progress);
  });
  // 1 of 4 is reported as 25 percent, and the handler sees it only at the following NetworkTick.
  client.RevdProgress(1, 4);
  EXPECT_TRUE(progress.empty());
  client.NetworkTick();
  EXPECT_EQ(progress, std::vector<float>{25.0f});

  std::vector<std::string> lines;
  // Kept in a variable so that Remove receives the same action as Add.
  const Net::Event::NDebug::LogAction handler = [&](const std::string& t) { lines.push_back(t); };
  client.Log.Add(handler);
  Net::Event::NDebug::Log("a");
  Net::Event::NDebug::LogWarning("b");
  Net::Event::NDebug::LogError("c");
  client.Log.Remove(handler);
  Net::Event::NDebug::Log("d");
  // "d" was logged after the removal, so three lines remain, and line i must contain the letter
  // 'a' + i.
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(std::string(1, static_cast<char>('a' + i))), std::string::npos);
}

TEST(ClientPingServerTest, LoopbackAnswersAndATextThatIsNoAddressDoesNot) {
  EXPECT_TRUE(ClientBase::PingServer("127.0.0.1"));
  // A text that cannot be read as an address gives false rather than an exception.
  EXPECT_FALSE(ClientBase::PingServer("not an address"));
}

}  // namespace ClientTest

// Makes the variable visible to reflection, through which AddRpc finds it when a Bag is
// registered.
NET_TYPE(ClientTest::Bag, "ClientTest.Bag") { b.Class().Field("v", &ClientTest::Bag::v); }

NET_TYPE(ClientTest::TestClient, "ClientTest.TestClient") {
  b.Class().Base<Net::Client::ClientBase>().NoFactory();
  // Marks Hit as remotely callable. The name given here is the one that remote calls and
  // DispatchRpc use, so it must agree with the strings in the tests.
  Net::Share::RPCFun::On(b.Method("Hit", &ClientTest::TestClient::Hit));
}
