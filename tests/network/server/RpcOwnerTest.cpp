/*
 * Covers remote calls on the two registry owners of the server side. A server with described
 * methods registers itself when it starts, and calls handed to OnRpcExecute must reach those
 * methods; a failed start must leave no registration behind. Adapters installed before the start
 * must still be in force after it. A player's own registry is tested apart from any server, with a
 * plain counter as the target.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TestServer.h"
#include "core/timing/ThreadManager.h"
#include "network/adapter/ListenerAdapter.h"
#include "network/adapter/SerializeFastAdapter.h"
#include "network/adapter/ServerCallSiteRpcAdapter.h"
#include "network/rpc/RPCFun.h"
#include "network/share/NetCmd.h"
#include "platform/os/SocketException.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvert.h"

namespace ServerRpcTest {

// A game's server class with remote methods of its own.
class RpcServer : public Net::Test::TestServer {
 public:
  // Guards calls, which both remote methods append to and the test reads.
  std::mutex m;
  std::vector<std::string> calls;
  // Marked SafeCall, so the calling player arrives as the first argument in front of those the
  // call carries. The method unwraps it to a NetPlayer pointer to record the user id.
  void Greet(Net::Rt::Object player, std::string text) {
    const auto p = player.As<std::shared_ptr<Net::Server::NetPlayer>>();
    std::lock_guard lock(m);
    calls.push_back("Greet(" + std::to_string(p->UserID) + "," + text + ")");
  }
  void Plain(std::int32_t v) {
    std::lock_guard lock(m);
    calls.push_back("Plain(" + std::to_string(v) + ")");
  }
  // Gives the registry the described type of this class, through which its marked methods are
  // found.
  const Net::Rt::Type* DescribedType() const override;
};

// A target of a player's own registry.
class Counter {
 public:
  virtual ~Counter() = default;
  std::int32_t value = 0;
  void Bump(std::int32_t by) { value += by; }
};

}  // namespace ServerRpcTest

NET_TYPE(ServerRpcTest::RpcServer, "ServerRpcTest.RpcServer") {
  using Net::Share::NetCmd;
  using Net::Share::RPCFun;
  b.Class();
  RPCFun::On(b.Method("Greet", &ServerRpcTest::RpcServer::Greet), NetCmd::SafeCall);
  RPCFun::On(b.Method("Plain", &ServerRpcTest::RpcServer::Plain));
}

NET_TYPE(ServerRpcTest::Counter, "ServerRpcTest.Counter") {
  b.Class();
  Net::Share::RPCFun::On(b.Method("Bump", &ServerRpcTest::Counter::Bump));
}

const Net::Rt::Type* ServerRpcTest::RpcServer::DescribedType() const {
  return Net::Rt::TypeOf<RpcServer>();
}

namespace {

using Net::Rt::Object;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using ServerRpcTest::RpcServer;

TEST(ServerRpcTest, StartRegistersTheServersOwnMethodsOnceAndCallsReachThem) {
  Net::System::ThreadManager::Stop();
  RpcServer s;
  s.MaxThread = 1;
  // The second cycle shows that a restart does not add the server a second time: the count is 1
  // after both starts.
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    s.Start(0);
    EXPECT_EQ(s.RpcTargetHash().Count(), 1);
    s.Close();
  }
  auto player = s.AddLoggedIn(10001);
  s.Start(0);
  // The model carries just the text "hi"; the id 10001 in the expected line comes from the player
  // passed beside it.
  s.OnRpcExecute(player, RPCModel(NetCmd::CallRpc, "Greet", {Object(std::string("hi"))}));
  s.OnRpcExecute(player, RPCModel(NetCmd::CallRpc, "Plain", {Object(std::int32_t{5})}));
  s.Close();
  std::lock_guard lock(s.m);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"Greet(10001,hi)", "Plain(5)"}));
}

TEST(ServerRpcTest, AFailedStartTakesTheRegistrationBackOut) {
  Net::System::ThreadManager::Stop();
  // Holds a UDP port for the whole test, so a start on that same port has to fail.
  Net::Os::UdpSocket holder;
  holder.Bind(Net::Os::IpEndPoint::Loopback(0));
  RpcServer s;
  s.MaxThread = 1;
  EXPECT_THROW(s.Start(holder.LocalEndPoint().Port), Net::Os::SocketException);
  EXPECT_EQ(s.RpcTargetHash().Count(), 0);
  // A start on a free port must then succeed and count 1, which shows that the failed attempt left
  // the server usable.
  s.Start(0);
  EXPECT_EQ(s.RpcTargetHash().Count(), 1);
  s.Close();
}

TEST(ServerRpcTest, AdaptersReplaceTheHooksAndStartKeepsThem) {
  Net::System::ThreadManager::Stop();
  Net::Test::TestServer s;
  s.MaxThread = 1;
  auto codec = std::make_shared<Net::Adapter::SerializeFastAdapter>();
  s.AddAdapter(codec);
  EXPECT_EQ(s.SerializeAdapter, codec);
  auto rpc = std::make_shared<Net::Adapter::ServerCallSiteRpcAdapter>(s);
  s.AddAdapter(rpc);
  s.Start(0);
  // The adapter's codec, not the default one: the two encode a call apart.
  const RPCModel call(NetCmd::CallRpc, "Go", {Object(std::int32_t{1})});
  // Comparing with both codecs matters: equality with the adapter alone would also hold if the
  // default encoding gave the same bytes.
  EXPECT_EQ(s.OnSerializeRpc(call), codec->OnSerializeRpc(call));
  EXPECT_NE(s.OnSerializeRpc(call), Net::Serialize::NetConvert::Serialize(call));
  s.Close();
  try {
    // A listener adapter is not one that a server accepts, so this has to throw. FAIL covers the
    // case where the call returns normally.
    s.AddAdapter(std::make_shared<Net::Adapter::ListenerAdapter>());
    FAIL() << "a network-event adapter was accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), Net::Adapter::AdapterHelper::UnknownAdapter);
  }
}

TEST(NetPlayerRpcTest, APlayersOwnRegistryRunsCallsAimedAtIt) {
  auto player = std::make_shared<Net::Server::NetPlayer>();
  auto counter = std::make_shared<ServerRpcTest::Counter>();
  player->AddRpc(Object(counter), false);
  // Bump adds to value, so 3 and then 4 give 7. A call that still got through after the removal
  // would make it 11.
  player->OnRpcExecute(RPCModel(NetCmd::EntityRpc, "Bump", {Object(std::int32_t{3})}));
  player->OnRpcExecute(RPCModel(NetCmd::EntityRpc, "Bump", {Object(std::int32_t{4})}));
  EXPECT_EQ(counter->value, 7);
  // This Object is a new wrapper round the same counter, so removal has to match the target and
  // not the wrapper.
  player->RemoveRpc(Object(counter));
  player->OnRpcExecute(RPCModel(NetCmd::EntityRpc, "Bump", {Object(std::int32_t{4})}));
  EXPECT_EQ(counter->value, 7);
}

}  // namespace
