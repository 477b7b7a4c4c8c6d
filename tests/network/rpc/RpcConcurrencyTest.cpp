/*
 * Stresses one owner's registry by changing its call targets while calls are being dispatched
 * through it. In the first test a second thread adds and removes targets; in the second the change
 * comes from inside a called method while another thread dispatches a different name. Both tests
 * join their thread before reading totals, so the final counts are exact.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRoutes.h"
#include "platform/engine/LogCapture.h"
#include "support/RpcFixture.h"

namespace RpcConcurrency {

// A remote method that changes the registry it is dispatched from.
class Registrar {
 public:
  virtual ~Registrar() = default;
  RpcTest::Owner* owner = nullptr;
  std::vector<std::shared_ptr<RpcTest::Hero>> made;
  // Runs in the middle of a dispatch and leaves the registry as it found it, since the new hero is
  // added and then removed. The heroes stay in made so the test can count the calls.
  void Spawn(std::int32_t) {
    auto hero = std::make_shared<RpcTest::Hero>("spawned");
    Net::Helper::RpcHelper::AddRpc(*owner, Net::Rt::Object(hero), false, nullptr);
    owner->RemoveRpc(Net::Rt::Object(hero));
    made.push_back(hero);
  }
};

}  // namespace RpcConcurrency

NET_TYPE(RpcConcurrency::Registrar, "RpcConcurrency.Registrar") {
  b.Class();
  // A ThreadRpc method runs inside the client dispatch instead of being queued, so the registry
  // changes during the call and no Drain is needed.
  Net::Share::RPCFun::On(b.Method("Spawn", &RpcConcurrency::Registrar::Spawn),
                         Net::Share::NetCmd::ThreadRpc);
}

namespace {

using Net::Helper::RpcHelper;
using Net::Rt::Object;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::Share::RpcRoutes;
using RpcTest::Hero;
using RpcTest::Owner;

void Dispatch(Owner& owner, const RPCModel& model) {
  RpcHelper::Invoke(
      owner, Object(), model,
      [&owner](const RpcHelper::Records& r, const Object& p, const RPCModel& m) {
        RpcRoutes::ClientWork(owner, r, p, m);
      },
      &RpcRoutes::ClientLog);
}

TEST(RpcConcurrencyTest, DispatchWhileAnotherThreadRegistersAndRemovesTargetsOfTheSameType) {
  VentorEngine::LogCapture quietEngine;
  Owner owner;
  auto steady = std::make_shared<Hero>("steady");
  RpcHelper::AddRpc(owner, Object(steady), false, nullptr);

  constexpr int kCalls = 20000;
  std::atomic<bool> done{false};
  std::thread churn([&] {
    std::vector<std::shared_ptr<Hero>> live;
    int round = 0;
    while (!done.load(std::memory_order_acquire)) {
      auto hero = std::make_shared<Hero>("churn");
      RpcHelper::AddRpc(owner, Object(hero), false, nullptr);
      live.push_back(hero);
      // Eight heroes stay registered between rounds; a ninth pushes out the oldest, so additions
      // and removals both overlap the calls.
      if (live.size() > 8) {
        owner.RemoveRpc(Object(live.front()));
        live.erase(live.begin());
      }
      ++round;
    }
    for (const auto& hero : live) owner.RemoveRpc(Object(hero));
    EXPECT_GT(round, 0);
  });
  const RPCModel call(NetCmd::EntityRpc, "OnThread", {Object(std::int32_t(1))});
  for (int i = 0; i < kCalls; ++i) Dispatch(owner, call);
  done.store(true, std::memory_order_release);
  churn.join();

  EXPECT_EQ(steady->threadCalls.load(), kCalls);
  EXPECT_EQ(owner.RpcDic().Item("OnThread")->Count(), 1);
}

TEST(RpcConcurrencyTest, AMethodMayRegisterAndRemoveTargetsWhileItIsDispatched) {
  VentorEngine::LogCapture quietEngine;
  Owner owner;
  auto registrar = std::make_shared<RpcConcurrency::Registrar>();
  registrar->owner = &owner;
  RpcHelper::AddRpc(owner, Object(registrar), false, nullptr);
  // Hit belongs to the heroes that Spawn adds, not to the registrar, so this thread looks up a
  // name whose target list keeps filling and emptying.
  std::thread other([&] {
    for (int i = 0; i < 200; ++i)
      Dispatch(owner, RPCModel(NetCmd::EntityRpc, "Hit", {Object(std::int32_t(i))}));
  });
  for (int i = 0; i < 200; ++i)
    Dispatch(owner, RPCModel(NetCmd::EntityRpc, "Spawn", {Object(std::int32_t(i))}));
  other.join();
  EXPECT_EQ(registrar->made.size(), 200u);
  EXPECT_EQ(owner.RpcTargetHash().Count(), 1);
}

}  // namespace
