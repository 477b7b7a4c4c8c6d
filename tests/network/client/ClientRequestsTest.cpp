// Requests that wait for a reply: Call's awaitable result and its time-outs,
// the matching of replies to waiting requests (intercept, expiry), callback
// requests with their time-out actions, and an engine routine resumed by a
// result. Time is a ManualClock; frames are the test's NetworkTick calls.
// The wire path runs against the scripted UDP peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/client/ClientBase.h"
#include "network/plugins/LumoKernel.h"
#include "network/rpc/RPCFun.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/runtime/ManualClock.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvert.h"
#include "support/WaitUntil.h"

namespace ClientRequestsTest {

using Net::Client::ClientBase;
using Net::Client::Cmd;
using Net::Rt::Object;
using Net::Share::MethodHash;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;
using Pars = std::vector<Object>;

const Bytes kReply{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01};

// A client whose own reply methods count what reaches them; only the test
// runs NetworkTick.
class RequestClient : public ClientBase {
 public:
  // kernel: the reliable kernel installed as the datagram transport does.
  explicit RequestClient(bool kernel = false) {
    IsMultiThread = false;
    UseVentorThread = true;
    if (kernel) {
      auto lumo = std::make_shared<Net::Plugins::LumoKernel>(Net::Rt::Clock::System());
      lumo->OnSender([this](const Net::System::SharedBytes& packet) {
        Send(Cmd(NetCmd::ReliableTransport), *packet);
      });
      Lumo(lumo);
    }
  }
  const Net::Rt::Type* SelfType() const override { return Net::Rt::TypeOf<RequestClient>(); }
  // Registers the client as a target without connecting.
  void RegisterSelf() {
    AddRpc(Object::FromBox(Net::Rt::TypeOf<RequestClient>(),
                           std::shared_ptr<void>(std::shared_ptr<void>(), this)));
  }
  std::int32_t Reliable() const { return RtRpcModels()->Count(); }

  std::vector<std::int32_t> replies;
  void Reply(std::int32_t v) { replies.push_back(v); }
  void HashReply(std::int32_t v) { replies.push_back(-v); }
};

constexpr std::uint16_t kHashReply = 0x1234;

std::int32_t First(const ClientBase::CallTask& result) {
  return result->IsCompleted()
             ? (*result->Wait(std::chrono::milliseconds(0)))->model.pars.at(0).As<std::int32_t>()
             : -1;
}

class ClientRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override { Net::System::ThreadManager::Stop(); }

  static void Step(std::uint32_t ms) {
    Net::System::ThreadManager::Event().UpdateEvent(ms);
    Net::System::ThreadManager::Event().UpdateEvent(1);
  }
  static bool ConnectTo(ClientBase& client, const TestPeer& peer) {
    return client.Connect("127.0.0.1", peer.Port())->Wait(std::chrono::seconds(10)).value_or(false);
  }
  // The server's answer: a call of the reply method.
  static void SendCall(TestPeer& peer, const RPCModel& call) {
    const Bytes body = Net::Serialize::NetConvert::Serialize(call);
    const Bytes raw = TestPeer::RawRecord(NetCmd::CallRpc, body);
    Bytes record{'D'};
    record.insert(record.end(), raw.begin() + 1, raw.end());
    peer.SendDatagram(TestPeer::Datagram(record));
  }
  static void Reply(RequestClient& client, std::int32_t v) {
    client.DispatchRpc("Reply", {Object(v)});
  }

  // Near the wrap of the tick count: expiries cross it.
  std::shared_ptr<Net::Rt::ManualClock> clock = std::make_shared<Net::Rt::ManualClock>(0xFFFFF000u);
  Net::Rt::ScopedClock scoped{clock};
};

TEST_F(ClientRequestsTest, ACallIsAnsweredByTheServerCallingTheReplyMethod) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  RequestClient client(true);
  ASSERT_TRUE(ConnectTo(client, peer));
  auto result = client.Call("Reply", {Object(std::int32_t{5})});
  // The request reaches the server through the reliable kernel.
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return !peer.Records(NetCmd::CallRpc).empty(); },
                                   [] { Step(1); }));
  const auto request = peer.Records(NetCmd::CallRpc)[0];
  EXPECT_TRUE(request.call);
  EXPECT_TRUE(request.reliable);
  const auto decoded = Net::Serialize::NetConvert::Deserialize(
      request.body, 0, static_cast<int>(request.body.size()));
  EXPECT_EQ(decoded.name, "Reply");
  ASSERT_EQ(decoded.pars.size(), 1u);
  EXPECT_EQ(decoded.pars[0].As<std::int32_t>(), 5);
  EXPECT_FALSE(result->IsCompleted());
  SendCall(peer, RPCModel(NetCmd::CallRpc, std::string("Reply"), {Object(std::int32_t{42})}));
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return result->IsCompleted(); },
                                   [&] {
                                     Step(0);
                                     client.NetworkTick();
                                   }));
  const auto task = *result->Wait(std::chrono::milliseconds(0));
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_EQ(First(result), 42);
  // Intercepted: the reply method's own target heard nothing.
  client.NetworkTick();
  EXPECT_TRUE(client.replies.empty());
}

TEST_F(ClientRequestsTest, CallTimeOuts) {
  struct Row {
    const char* name;
    std::int32_t timeout;
    std::uint32_t waits;  // ms after which the call finishes
  };
  const Row rows[] = {
      {"0 is 5000 ms", 0, 5000},
      {"-1 is without a practical limit", -1, 2147483647u},
      {"a given time-out", 250, 250},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RequestClient client;  // not connected: the request is refused and still waits
    auto result = client.Call("Reply", row.timeout, {});
    clock->Advance(row.waits - 1);
    client.NetworkTick();
    EXPECT_FALSE(result->IsCompleted());
    clock->Advance(1);
    client.NetworkTick();
    ASSERT_TRUE(result->IsCompleted());
    EXPECT_FALSE((*result->Wait(std::chrono::milliseconds(0)))->IsCompleted());
    EXPECT_EQ(client.WaitingRequests(), 0);
  }
}

TEST_F(ClientRequestsTest, RepliesMatchWaitingRequestsInOrder) {
  RequestClient client;
  client.RegisterSelf();
  // Two intercepting requests: one reply each.
  auto first = client.Call("Reply", {});
  auto second = client.Call("Reply", {});
  Reply(client, 1);
  client.NetworkTick();
  EXPECT_EQ(First(first), 1);
  EXPECT_FALSE(second->IsCompleted());
  Reply(client, 2);
  client.NetworkTick();
  EXPECT_EQ(First(second), 2);
  client.NetworkTick();
  EXPECT_TRUE(client.replies.empty());

  // Without intercept the reply completes the request and goes on to the
  // next waiting one and then to the method's targets.
  auto open1 = client.Call("Reply", 1000, false, {});
  auto open2 = client.Call("Reply", 1000, false, {});
  Reply(client, 3);
  client.NetworkTick();
  client.NetworkTick();
  EXPECT_EQ(First(open1), 3);
  EXPECT_EQ(First(open2), 3);
  EXPECT_EQ(client.replies, std::vector<std::int32_t>{3});

  // A reply after the expiry drops the expired request and reaches the
  // targets; the late reply no longer completes it.
  client.replies.clear();
  auto late = client.Call("Reply", 100, {});
  clock->Advance(101);
  Reply(client, 4);
  client.NetworkTick();
  client.NetworkTick();
  ASSERT_TRUE(late->IsCompleted());
  EXPECT_FALSE((*late->Wait(std::chrono::milliseconds(0)))->IsCompleted());
  EXPECT_EQ(client.replies, std::vector<std::int32_t>{4});
}

TEST_F(ClientRequestsTest, CallFormsByHashAndWithSeparateReplyMethods) {
  RequestClient client;
  client.RegisterSelf();
  auto byHash = client.Call(MethodHash(7), MethodHash(kHashReply), {});
  auto byName = client.Call(Cmd(NetCmd::SafeCall), "Ask", "Reply", 1000, {});
  client.DispatchRpc(MethodHash(kHashReply), {Object(std::int32_t{8})});
  Reply(client, 9);
  client.NetworkTick();
  EXPECT_EQ(First(byHash), 8);
  EXPECT_EQ(First(byName), 9);
}

TEST_F(ClientRequestsTest, TheTaskRegisterHookChoosesTheEntryAndNoneEndsTheCallAtOnce) {
  RequestClient client;
  client.RegisterSelf();
  std::vector<std::string> asked;
  client.OnRpcTaskRegister([&](std::uint16_t, const std::string& name) {
    asked.push_back(name);
    std::shared_ptr<Net::Share::RPCMethodBody> entry;
    client.RpcDic().TryGetValue(name, entry);
    return entry;
  });
  auto none = client.Call("NoSuchReply", {});
  EXPECT_TRUE(none->IsCompleted());
  EXPECT_FALSE((*none->Wait(std::chrono::milliseconds(0)))->IsCompleted());
  auto found = client.Call("Reply", {});
  Reply(client, 6);
  client.NetworkTick();
  EXPECT_EQ(First(found), 6);
  EXPECT_EQ(asked, (std::vector<std::string>{"NoSuchReply", "Reply"}));
  EXPECT_FALSE(client.RpcDic().ContainsKey("NoSuchReply"));
}

TEST_F(ClientRequestsTest, CallbackRequests) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  RequestClient client;
  ASSERT_TRUE(ConnectTo(client, peer));
  std::vector<std::string> seen;

  // The callback runs at the next NetworkTick with the reply's arguments.
  client.SendRT("Ask", "Reply",
                [&](const Pars& pars) {
                  seen.push_back("reply " + std::to_string(pars.at(0).As<std::int32_t>()));
                },
                {});
  Reply(client, 11);
  EXPECT_TRUE(seen.empty());
  client.NetworkTick();
  EXPECT_EQ(seen, std::vector<std::string>{"reply 11"});

  // No reply: the time-out action is posted at the expiry and runs at the
  // tick after; an answered request posts none.
  seen.clear();
  client.SendRT(
      MethodHash(3), MethodHash(kHashReply), [&](const Pars&) { seen.push_back("hash reply"); },
      300, [&] { seen.push_back("timed out"); }, {});
  client.SendRT(
      "Ask", "Reply", [&](const Pars&) { seen.push_back("answered"); }, 300,
      [&] { seen.push_back("answered timed out"); }, {});
  Reply(client, 12);
  client.NetworkTick();
  clock->Advance(299);
  client.NetworkTick();
  EXPECT_EQ(seen, std::vector<std::string>{"answered"});
  clock->Advance(1);
  client.NetworkTick();
  EXPECT_EQ(seen, std::vector<std::string>{"answered"});
  client.NetworkTick();
  EXPECT_EQ(seen, (std::vector<std::string>{"answered", "timed out"}));
  EXPECT_EQ(client.WaitingRequests(), 0);
  EXPECT_EQ(client.Reliable(), 3);

  // A full reliable queue refuses the request with its text.
  Net::Test::LogRecorder log;
  client.LimitQueueCount = 3;
  client.SendRT(
      "Ask", "Reply", [](const Pars&) {}, 100, [&] { seen.push_back("full"); }, {});
  EXPECT_EQ(client.Reliable(), 3);
  EXPECT_EQ(client.WaitingRequests(), 0);
  bool logged = false;
  for (const auto& t : log.Texts()) logged |= t.find("数据缓存列表超出限制!") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(ClientRequestsTest, ACallbackRequestWhileNotConnectedIsDroppedSilently) {
  RequestClient client;
  bool any = false;
  client.SendRT(
      "Ask", "Reply", [&](const Pars&) { any = true; }, 100, [&] { any = true; }, {});
  EXPECT_EQ(client.WaitingRequests(), 0);
  EXPECT_FALSE(client.RpcDic().ContainsKey("Reply"));
  clock->Advance(200);
  client.NetworkTick();
  client.NetworkTick();
  EXPECT_FALSE(any);
}

// A routine of the engine waits for a request's result and goes on, on the
// runner's thread, in the first frame after it completed.
VentorEngine::Routine AwaitReply(ClientBase::CallTask result, std::vector<std::int32_t>& out) {
  co_yield result;
  out.push_back(First(result));
}

VentorEngine::Routine AwaitConnect(ClientBase::ConnectTask result, std::vector<bool>& out) {
  co_yield result;
  out.push_back(*result->Wait(std::chrono::milliseconds(0)));
}

TEST_F(ClientRequestsTest, AnEngineRoutineResumesFromTheConnectResult) {
  TestPeer peer;
  peer.ReplyToIdentity(kReply, false);
  RequestClient client;
  VentorEngine::RoutineRunner runner;
  std::vector<bool> out;
  runner.StartCoroutine(AwaitConnect(client.Connect("127.0.0.1", peer.Port()), out));
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return !out.empty(); },
                                   [] { VentorEngine::RoutineRunner::StepAll(); }));
  EXPECT_EQ(out, std::vector<bool>{true});
}

TEST_F(ClientRequestsTest, AnEngineRoutineResumesFromTheResult) {
  RequestClient client;
  client.RegisterSelf();
  VentorEngine::RoutineRunner runner;
  std::vector<std::int32_t> out;
  auto result = client.Call("Reply", {});
  runner.StartCoroutine(AwaitReply(result, out));
  VentorEngine::RoutineRunner::StepAll();
  EXPECT_TRUE(out.empty());
  Reply(client, 21);
  client.NetworkTick();
  EXPECT_TRUE(out.empty());
  VentorEngine::RoutineRunner::StepAll();
  EXPECT_EQ(out, std::vector<std::int32_t>{21});
  EXPECT_EQ(runner.Count(), 0);
}

}  // namespace ClientRequestsTest

NET_TYPE(ClientRequestsTest::RequestClient, "ClientRequestsTest.RequestClient") {
  b.Class().Base<Net::Client::ClientBase>().NoFactory();
  Net::Share::RPCFun::On(b.Method("Reply", &ClientRequestsTest::RequestClient::Reply));
  Net::Share::RPCFun::On(b.Method("HashReply", &ClientRequestsTest::RequestClient::HashReply), 0,
                         ClientRequestsTest::kHashReply);
}
