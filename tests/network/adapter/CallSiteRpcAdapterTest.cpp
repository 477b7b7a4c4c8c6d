/*
 * Delivers calls to registered objects through the client and server call-site adapters and checks
 * what ran, in what order and on which target. The usual path is AddRpcHandle for a target,
 * OnRpcExecute with an RPCModel, then Drain on the owner for calls that were queued; the results
 * are read from the target's journal. The owner's dictionaries are the shared state, so several
 * tests also inspect them after a registration, a lookup or a removal. The last two tests need no
 * target: they check how the adapter helper classifies adapters and what the listener adapter
 * logs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/support/LogRecorder.h"
#include "network/adapter/AdapterHelper.h"
#include "network/adapter/CallSiteRpcAdapter.h"
#include "network/adapter/ListenerAdapter.h"
#include "network/adapter/RPCMethodPtr.h"
#include "network/adapter/RPCPTR.h"
#include "network/adapter/SerializeAdapter3.h"
#include "network/adapter/ServerCallSiteRpcAdapter.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRoutes.h"
#include "network/rpc/support/RpcFixture.h"
#include "platform/engine/LogCapture.h"
#include "platform/runtime/Exceptions.h"

namespace {

using Net::Adapter::AdapterHelper;
using Net::Adapter::AdapterType;
using Net::Adapter::CallSiteRpcAdapter;
using Net::Adapter::RPCPTR;
using Net::Adapter::ServerCallSiteRpcAdapter;
using Net::Helper::RpcHelper;
using Net::Rt::Object;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::Share::RpcRoutes;
using Net::Test::LogRecorder;
using RpcTest::Hero;
using RpcTest::Owner;

// Arguments are boxed with their exact C++ type, so Object(2) holds an int and Object(2.0f) a
// float. The argument rules tested below depend on that difference.
RPCModel Call(std::string name, std::vector<Object> pars) {
  return RPCModel(NetCmd::EntityRpc, std::move(name), std::move(pars));
}

class CallSiteTest : public ::testing::Test {
 protected:
  VentorEngine::LogCapture quietEngine_;
  // Must stay above adapter_, whose initializer takes a reference to it. Members are destroyed in
  // reverse order, so the owner also outlives the adapter.
  Owner owner_;
  CallSiteRpcAdapter adapter_{owner_};
  std::shared_ptr<Hero> a_ = std::make_shared<Hero>("a");
  std::shared_ptr<Hero> b_ = std::make_shared<Hero>("b");
};

TEST_F(CallSiteTest, TwoObjectsOfOneTypeEachRunTheirOwnCallOnce) {
  adapter_.AddRpcHandle(Object(a_), false, nullptr);
  adapter_.AddRpcHandle(Object(b_), false, nullptr);
  // Hit is only queued here, while Move runs inside its own OnRpcExecute. That is why Move stands
  // first in the journals although it was delivered second.
  adapter_.OnRpcExecute(Call("Hit", {Object(1)}));
  adapter_.OnRpcExecute(Call("Move", {Object(1.0f), Object(2.0f)}));  // ThreadRpc: at once
  EXPECT_EQ(a_->journal.Lines(), std::vector<std::string>{"a.Move(1,2)"});
  // One queued Hit for a_ and one for b_; the two Move calls have already run and are not counted.
  EXPECT_EQ(owner_.Drain(), 2);
  EXPECT_EQ(a_->journal.Lines(), (std::vector<std::string>{"a.Move(1,2)", "a.Hit(1)"}));
  EXPECT_EQ(b_->journal.Lines(), (std::vector<std::string>{"b.Move(1,2)", "b.Hit(1)"}));
  // One invoker per method, shared by the type's targets.
  auto entry = owner_.RpcDic().Item("Hit");
  std::vector<std::shared_ptr<RPCPTR>> ptrs;
  // Both records are expected to be method records, and their invokers are compared by pointer, so
  // equal behaviour from two separate invokers would not pass.
  for (const auto& record : entry->RpcDict.Values())
    ptrs.push_back(std::dynamic_pointer_cast<Net::Adapter::RPCMethodPtr>(record)->ptr);
  ASSERT_EQ(ptrs.size(), 2u);
  EXPECT_EQ(ptrs[0], ptrs[1]);
}

TEST_F(CallSiteTest, TypedInvokersKeepTheArgumentRules) {
  adapter_.AddRpcHandle(Object(a_), false, nullptr);
  // Drain belongs to the guarded step because Hit is queued: its argument failure may surface only
  // when the queue runs, not at delivery.
  auto run = [&](const RPCModel& model) {
    adapter_.OnRpcExecute(model);
    owner_.Drain();
  };
  struct Row {
    const char* what;
    RPCModel model;
    const char* kind;  // the failure's managed kind, or null
  } rows[] = {
      {"extra arguments ignored", Call("Hit", {Object(5), Object(6)}), nullptr},
      {"short array", Call("Hit", {}), "System.IndexOutOfRangeException"},
      {"wrong type", Call("Hit", {Object(std::string("x"))}), "System.InvalidCastException"},
      {"second argument wrong", Call("Move", {Object(1.0f), Object(2)}),
       "System.InvalidCastException"},
      {"no parameters, arguments not read", Call("Ping", {Object(1)}), nullptr},
      {"value returned by reflection", Call("Score", {Object(3)}), nullptr},
  };
  // The rows share a_, so its journal accumulates across them and is compared once after the loop.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      run(row.model);
      // Reached only when nothing was thrown, so a row that names a failure kind fails here.
      EXPECT_EQ(row.kind, nullptr);
    } catch (const Net::Rt::Exception& e) {
      ASSERT_NE(row.kind, nullptr) << e.what();
      EXPECT_STREQ(e.KindName(), row.kind);
    }
  }
  // Just the three rows without a failure kind leave a line. Hit(5) shows that the surplus 6 was
  // dropped, and the missing Move line shows that a bad second argument stops the call before the
  // method body.
  EXPECT_EQ(a_->journal.Lines(), (std::vector<std::string>{"a.Hit(5)", "a.Ping()", "a.Score(3)"}));
}

TEST_F(CallSiteTest, ATwelveParameterMethodFailsOnlyThatObjectsRegistration) {
  adapter_.AddRpcHandle(Object(a_), false, nullptr);
  auto twelve = std::make_shared<RpcTest::Twelve>();
  // The throw must leave nothing half registered: afterwards there is no member information for
  // the type, no "Ok" entry and no target record for the object.
  EXPECT_THROW(adapter_.AddRpcHandle(Object(twelve), false, nullptr), Net::Rt::ArgumentException);
  EXPECT_FALSE(owner_.MemberInfos().ContainsKey(Net::Rt::TypeOf<RpcTest::Twelve>()));
  EXPECT_FALSE(owner_.RpcDic().ContainsKey("Ok"));
  EXPECT_FALSE(owner_.RpcTargetHash().ContainsKey(Object(twelve)));
  // a_ was registered before the failure and is still served. The count is 1 because it is the
  // sole target of Hit.
  adapter_.OnRpcExecute(Call("Hit", {Object(1)}));
  EXPECT_EQ(owner_.Drain(), 1);
}

TEST_F(CallSiteTest, BothRecordKindsRunUnderEitherWorkAction) {
  // a_ through the reflection factory, b_ through the adapter.
  RpcHelper::AddRpc(owner_, Object(a_), false, nullptr);
  adapter_.AddRpcHandle(Object(b_), false, nullptr);
  adapter_.OnRpcExecute(Call("Hit", {Object(1)}));
  // Runs the second call through the client work action directly instead of through the adapter,
  // so that the records of both factories pass through both paths.
  RpcHelper::Invoke(
      owner_, Object(), Call("Hit", {Object(2)}),
      [this](const RpcHelper::Records& r, const Object& p, const RPCModel& m) {
        RpcRoutes::ClientWork(owner_, r, p, m);
      },
      &RpcRoutes::ClientLog);
  // Two deliveries to two targets: 2 x 2 = 4 queued calls.
  EXPECT_EQ(owner_.Drain(), 4);
  EXPECT_EQ(a_->journal.Lines(), (std::vector<std::string>{"a.Hit(1)", "a.Hit(2)"}));
  EXPECT_EQ(b_->journal.Lines(), (std::vector<std::string>{"b.Hit(1)", "b.Hit(2)"}));
  // The type was scanned without the adapter: b_'s typed record still has
  // an invoker, also on the delivering thread.
  adapter_.OnRpcExecute(Call("OnThread", {Object(3)}));
  // There is no Drain after the delivery, so a count of 1 proves that the call ran inside
  // OnRpcExecute.
  EXPECT_EQ(a_->threadCalls.load(), 1);
  EXPECT_EQ(b_->threadCalls.load(), 1);
}

TEST_F(CallSiteTest, TaskRegisterFindsOnlyRegisteredEntries) {
  adapter_.AddRpcHandle(Object(a_), false, nullptr);
  // An unknown name yields null and, as the ContainsKey check further down confirms, the lookup
  // does not create an entry for it.
  EXPECT_EQ(adapter_.OnRpcTaskRegister(0, "NoSuchReply"), nullptr);
  EXPECT_EQ(adapter_.OnRpcTaskRegister(99, "Hit"), nullptr);  // a hash is not a name
  EXPECT_EQ(adapter_.OnRpcTaskRegister(7, ""), owner_.RpcHashDic().Item(7));
  EXPECT_EQ(adapter_.OnRpcTaskRegister(0, "Hit"), owner_.RpcDic().Item("Hit"));
  EXPECT_FALSE(owner_.RpcDic().ContainsKey("NoSuchReply"));
  adapter_.RemoveRpc(Object(a_));
  // Removing the target empties the entry but keeps it in the dictionary, so Item still finds
  // "Hit" with a count of 0.
  EXPECT_EQ(owner_.RpcDic().Item("Hit")->Count(), 0);
}

// The server form runs its calls inside OnRpcExecute, so this test never drains the owner. Safe
// receives the player ahead of its own argument, giving "[P2],1", while Hit receives just its
// argument.
TEST_F(CallSiteTest, ServerFormPassesThePlayerAndGuardsEachTarget) {
  ServerCallSiteRpcAdapter server(owner_);
  server.AddRpcHandle(Object(a_), false, nullptr);
  server.AddRpcHandle(Object(b_), false, nullptr);
  const Object player(std::make_shared<RpcTest::Player>("P2"));
  LogRecorder recorder;
  server.OnRpcExecute(player, Call("Safe", {Object(1)}));
  server.OnRpcExecute(player, Call("Hit", {Object(2)}));
  server.OnRpcExecute(player, Call("Fail", {Object(3)}));
  server.OnRpcExecute(player, Call("Unknown", {}));
  EXPECT_EQ(a_->journal.Lines(), (std::vector<std::string>{"a.Safe([P2],1)", "a.Hit(2)"}));
  EXPECT_EQ(b_->journal.Lines(), (std::vector<std::string>{"b.Safe([P2],1)", "b.Hit(2)"}));
  // Two lines, one for each target: the failure on the first object did not keep the second from
  // being called. The unknown name is logged once for the call, since it has no targets.
  EXPECT_EQ(recorder.CountStartingWith("方法:Void Fail(Int32) "), 2);
  EXPECT_EQ(recorder.CountStartingWith("[P2] Unknown的远程方法未被收集!"), 1);
}

TEST(AdapterKindTest, ClientAndServerTellTheKindsApart) {
  Owner owner;
  struct Row {
    const char* what;
    std::shared_ptr<Net::Adapter::IAdapter> adapter;
    int client;  // AdapterType, or -1 for the failure
    int server;
  } rows[] = {
      {"serialize", std::make_shared<Net::Adapter::SerializeAdapter3>(), 0, 0},
      {"client rpc", std::make_shared<CallSiteRpcAdapter>(owner), 1, -1},
      {"server rpc", std::make_shared<ServerCallSiteRpcAdapter>(owner), -1, 1},
      {"listener", std::make_shared<Net::Adapter::ListenerAdapter>(), 2, -1},
      {"bare", std::make_shared<Net::Adapter::IAdapter>(), -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each adapter is put to both questions. The serialize adapter is kind 0 on either side,
    // whereas an RPC adapter is accepted on its own side and refused with the error text on the
    // other.
    for (bool client : {true, false}) {
      const int want = client ? row.client : row.server;
      try {
        const AdapterType kind = client ? AdapterHelper::ClientKind(*row.adapter)
                                        : AdapterHelper::ServerKind(*row.adapter);
        // Also catches a missing failure: if a row expects -1 and nothing is thrown, the returned
        // kind is compared with -1.
        EXPECT_EQ(static_cast<int>(kind), want);
      } catch (const Net::Rt::Exception& e) {
        EXPECT_EQ(want, -1);
        EXPECT_STREQ(e.what(),
                     "无法识别的适配器!， 注意: IRPCAdapter<Player>是服务器的RPC适配器，"
                     "IRPCAdapter是客户端适配器！");
      }
    }
  }
}

TEST(ListenerAdapterTest, EachEventLogsItsTextAtItsLevel) {
  Net::Adapter::ListenerAdapter listener;
  LogRecorder recorder;
  listener.OnConnected();
  listener.OnConnectFailed();
  listener.OnConnectLost();
  listener.OnDisconnect();
  listener.OnTryToConnect();
  listener.OnReconnect();
  listener.OnCloseConnect();
  // Of the two arguments the second is logged, hence "排队:3" and not 10.
  listener.OnWhenQueuing(10, 3);
  listener.OnQueueCancellation();
  listener.OnServerFull();
  const std::vector<std::pair<const char*, const char*>> want = {
      {"[Log]", "成功连接服务器"},
      {"[Error]", "连接服务器失败"},
      {"[Error]", "连接中断了"},
      {"[Log]", "主动断开连接!"},
      {"[Log]", "尝试重新连接服务器!"},
      {"[Log]", "重连服务器成功!"},
      {"[Log]", "客户端关闭了连接"},
      {"[Log]", "排队:3"},
      {"[Log]", "排队结束"},
      {"[Log]", "服务器爆炸了!"},
  };
  // Lines carry the level tag and Texts the bare message. Both are indexed together with the
  // expected pairs, so the size is asserted before the loop.
  const auto lines = recorder.Lines();
  const auto texts = recorder.Texts();
  ASSERT_EQ(lines.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].second);
    EXPECT_NE(lines[i].find(want[i].first), std::string::npos);
    EXPECT_EQ(texts[i], want[i].second);
  }
}

}  // namespace
