/*
 * Checks how targets are registered, found and removed in an owner's registry, and what a client
 * dispatch does with a call once it is looked up. The tests share one path: AddRpc fills the name
 * and hash tables, ClientDispatch looks a call up and queues the matching work on the owner, and
 * Drain runs that work and returns how much there was. A Drain result of zero therefore shows that
 * no target was reached. The later tests put waiting tasks on a name's entry and use a manual
 * clock to decide whether a task or the targets receive the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/log/NDebug.h"
#include "core/support/LogRecorder.h"
#include "network/rpc/RPCMethod.h"
#include "network/rpc/RpcHelper.h"
#include "network/rpc/RpcRoutes.h"
#include "network/share/RPCModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LogCapture.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ManualClock.h"
#include "support/RpcFixture.h"

namespace {

using Net::Helper::RpcHelper;
using Net::Rt::Object;
using Net::Share::MethodHash;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::Share::RPCModelTask;
using Net::Share::RpcRoutes;
using Net::Test::LogRecorder;
using RpcTest::Enemy;
using RpcTest::Hero;
using RpcTest::Owner;

// Passes an empty player, as the client route has none. Hit and Hashed calls are only queued here,
// so a test must call Drain before it reads a journal.
void ClientDispatch(Owner& owner, const RPCModel& model) {
  RpcHelper::Invoke(
      owner, Object(), model,
      [&owner](const RpcHelper::Records& r, const Object& p, const RPCModel& m) {
        RpcRoutes::ClientWork(owner, r, p, m);
      },
      &RpcRoutes::ClientLog);
}

RPCModel ByName(std::string name, std::vector<Object> pars) {
  return RPCModel(NetCmd::EntityRpc, std::move(name), std::move(pars));
}

RPCModel ByHash(std::uint16_t hash, std::vector<Object> pars) {
  return RPCModel(NetCmd::EntityRpc, MethodHash(hash), std::move(pars));
}

// Keeps the warning lines and cuts off everything through the first "] " found from the tag
// onwards. A line holding "[Warning] [P7] Foo" gives "[P7] Foo": the search stops at the tag's own
// bracket, so brackets in the message survive.
std::vector<std::string> Warnings(const LogRecorder& recorder) {
  std::vector<std::string> out;
  for (const auto& line : recorder.Lines())
    if (line.find("[Warning]") != std::string::npos)
      out.push_back(line.substr(line.find("] ", line.find("[Warning]")) + 2));
  return out;
}

TEST(RpcHelperTest, HashedMethodIsFoundByHashAndByNameButAHashNeverFallsBack) {
  Owner owner;
  auto hero = std::make_shared<Hero>();
  RpcHelper::AddRpc(owner, Object(hero), false, nullptr);

  ClientDispatch(owner, ByHash(7, {Object(std::string("a"))}));
  ClientDispatch(owner, ByName("Hashed", {Object(std::string("b"))}));
  EXPECT_EQ(owner.Drain(), 2);
  EXPECT_EQ(hero->journal.Lines(), (std::vector<std::string>{"hero.Hashed(a)", "hero.Hashed(b)"}));

  // Created after the two good calls, so the list below holds nothing but the warning for the
  // unknown hash.
  LogRecorder recorder;
  RPCModel wrong = ByHash(9, {Object(1)});
  wrong.func = "Hit";  // a name that is registered is not tried
  ClientDispatch(owner, wrong);
  EXPECT_EQ(owner.Drain(), 0);
  EXPECT_EQ(Warnings(recorder),
            (std::vector<std::string>{
                "[mask:9]的远程方法未被收集!请定义[Rpc(hash = 9)] void xx方法和参数, "
                "并使用client.AddRpc方法收集rpc方法!"}));
}

TEST(RpcHelperTest, EveryTargetOfANameRunsInRegistrationOrderAcrossTypes) {
  Owner owner;
  auto first = std::make_shared<Hero>("first");
  auto second = std::make_shared<Hero>("second");
  auto enemy = std::make_shared<Enemy>();
  RpcHelper::AddRpc(owner, Object(first), false, nullptr);
  RpcHelper::AddRpc(owner, Object(second), false, nullptr);
  RpcHelper::AddRpc(owner, Object(enemy), false, nullptr);

  // Three targets share the one entry for Hit, two of type Hero and one Enemy. The check is an
  // ASSERT because the code below indexes into the collected order.
  ASSERT_EQ(owner.RpcDic().Item("Hit")->Count(), 3);
  std::vector<std::string> order;
  for (const auto& record : owner.RpcDic().Item("Hit")->RpcDict.Values())
    order.push_back(record->target.ToString());
  EXPECT_EQ(order[0], "Hero:first");
  EXPECT_EQ(order[1], "Hero:second");

  ClientDispatch(owner, ByName("Hit", {Object(3)}));
  EXPECT_EQ(owner.Drain(), 3);
  EXPECT_EQ(first->journal.Lines(), std::vector<std::string>{"first.Hit(3)"});
  EXPECT_EQ(second->journal.Lines(), std::vector<std::string>{"second.Hit(3)"});
  EXPECT_EQ(enemy->journal.Lines(), std::vector<std::string>{"enemy.Hit(3)"});
}

TEST(RpcHelperTest, RegisteringTwiceWithoutAppendKeepsOneAndRemoveAllowsAgainWithoutAScan) {
  Owner owner;
  auto hero = std::make_shared<Hero>();
  // Counts calls of the scan callback, which is made once per marked method when a type's members
  // are first collected. A count that stays the same later means the collected list was reused.
  int scanned = 0;
  auto add = [&] {
    RpcHelper::AddRpc(
        owner, Object(hero), Net::Rt::TypeOf<Hero>(), false, nullptr,
        [&](const Net::Rt::Method&, Net::Share::MemberData&) { ++scanned; },
        &RpcHelper::DefaultRecord);
  };
  add();
  const int perScan = scanned;
  EXPECT_EQ(perScan, 11);  // the eleven marked methods; NotRemote is not one
  // Without append, adding a target that is already registered changes nothing and raises no
  // error.
  add();
  EXPECT_EQ(owner.RpcDic().Item("Hit")->Count(), 1);
  EXPECT_EQ(owner.RpcTargetHash().Count(), 1);

  owner.RemoveRpc(Object(hero));
  // Removal empties the entries but keeps them: Hit and hash 7 can still be looked up and report
  // zero targets. The client warning test relies on such an empty entry.
  EXPECT_EQ(owner.RpcDic().Item("Hit")->Count(), 0);
  EXPECT_EQ(owner.RpcHashDic().Item(7)->Count(), 0);
  EXPECT_EQ(owner.RpcTargetHash().Count(), 0);
  add();
  EXPECT_EQ(owner.RpcDic().Item("Hit")->Count(), 1);
  // Still 11 after the third add, because the member list is kept per type and outlives the
  // removal of the target.
  EXPECT_EQ(scanned, perScan);
  EXPECT_EQ(owner.MemberInfos().Count(), 1);
}

TEST(RpcHelperTest, AppendOfARegisteredTargetFailsAndKeepsTheEarlierRegistration) {
  Owner owner;
  auto hero = std::make_shared<Hero>("h");
  RpcHelper::AddRpc(owner, Object(hero), false, nullptr);
  try {
    // The third argument is the append flag. With true, a target that is already present is an
    // error, whereas false would skip it silently.
    RpcHelper::AddRpc(owner, Object(hero), true, nullptr);
    FAIL() << "no duplicate failure";
  } catch (const Net::Rt::Exception& e) {
    EXPECT_STREQ(e.what(), "已经有Hero:h键存在!, 添加失败!");
  }
  EXPECT_EQ(owner.RpcDic().Item("Hit")->Count(), 1);
  EXPECT_EQ(owner.RpcHashDic().Item(7)->Count(), 1);
  // One queued call shows that the failed append neither doubled the first registration nor undid
  // it.
  ClientDispatch(owner, ByName("Hit", {Object(1)}));
  EXPECT_EQ(owner.Drain(), 1);
}

TEST(RpcHelperTest, OverloadsFailTheRegistrationAndLeaveNothingOfTheTarget) {
  Owner owner;
  auto target = std::make_shared<RpcTest::Overloaded>();
  EXPECT_THROW(RpcHelper::AddRpc(owner, Object(target), false, nullptr), Net::Rt::Exception);
  // The entry for Hit exists but has no targets, so what was registered before the failure has
  // been taken out again.
  EXPECT_EQ(owner.RpcDic().Item("Hit")->Count(), 0);
  EXPECT_EQ(owner.RpcTargetHash().Count(), 0);
}

TEST(RpcHelperTest, ATypeWithoutRemoteMembersIsNeverRecorded) {
  Owner owner;
  auto plain = std::make_shared<RpcTest::Plain>();
  RpcHelper::AddRpc(owner, Object(plain), false, nullptr);
  EXPECT_EQ(owner.RpcTargetHash().Count(), 0);
  // The type's scan result is stored even though it holds no members, while the target itself is
  // left out of the target table.
  EXPECT_EQ(owner.MemberInfos().Count(), 1);
  EXPECT_FALSE(owner.RpcDic().ContainsKey("Hit"));
}

TEST(RpcHelperTest, BaseMethodsAreRegisteredAfterTheTypesOwn) {
  Owner owner;
  auto boss = std::make_shared<RpcTest::Boss>();
  RpcHelper::AddRpc(owner, Object(boss), false, nullptr);
  // The collected list is looked up by type, not by target, and its order is the order in which
  // the methods are registered: Roar from the type itself, then the inherited Hit.
  const auto& list = *owner.MemberInfos().Item(Net::Rt::TypeOf<RpcTest::Boss>());
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0]->method->Name(), "Roar");
  EXPECT_EQ(list[1]->method->Name(), "Hit");
  ClientDispatch(owner, ByName("Roar", {}));
  ClientDispatch(owner, ByName("Hit", {Object(2)}));
  EXPECT_EQ(owner.Drain(), 2);
  EXPECT_EQ(boss->journal.Lines(), (std::vector<std::string>{"boss.Roar()", "boss.Hit(2)"}));
}

TEST(RpcHelperTest, FixedIdVariablesGoToTheMapAndIdZeroToTheCollectorInMemberOrder) {
  Owner owner;
  auto synced = std::make_shared<RpcTest::Synced>();
  std::vector<std::string> collected;
  // Variables with a fixed id, here 7 and 8, go straight into the owner's map. Those with id zero
  // are handed to this callback instead, so the four variables split two and two.
  RpcHelper::AddRpc(owner, Object(synced), false,
                    [&](const std::shared_ptr<Net::Share::SyncVarInfo>& info) {
                      collected.push_back(info->ToString());
                    });
  EXPECT_EQ(owner.SyncVarDic().Count(), 2);
  EXPECT_TRUE(owner.SyncVarDic().ContainsKey(7));
  EXPECT_TRUE(owner.SyncVarDic().ContainsKey(8));
  ASSERT_EQ(collected.size(), 2u);
  EXPECT_NE(collected[0].find(".a"), std::string::npos);
  EXPECT_NE(collected[1].find(".c"), std::string::npos);

  // Removing the target also takes its fixed-id variables out of the map.
  owner.RemoveRpc(Object(synced));
  EXPECT_EQ(owner.SyncVarDic().Count(), 0);
}

TEST(RpcHelperTest, AnOwnerRegisteringItselfIsNotKeptAliveByItsRegistry) {
  auto self = std::make_shared<RpcTest::SelfOwner>();
  std::weak_ptr<RpcTest::SelfOwner> watch = self;
  RpcHelper::AddRpc(*self, Object(self), false, nullptr);
  // The registry must not hold a strong reference here. The owner contains the registry, so a
  // counted reference back to the owner would form a cycle and the object would never be freed.
  EXPECT_EQ(self.use_count(), 1);
  ClientDispatch(*self, ByName("Hit", {Object(4)}));
  EXPECT_EQ(self->Drain(), 1);
  EXPECT_EQ(self->journal.Lines(), std::vector<std::string>{"self.Hit(4)"});
  self->RemoveRpc(Object(self));
  EXPECT_EQ(self->RpcTargetHash().Count(), 0);
  self.reset();
  // The weak pointer confirms it: dropping the last outside reference destroys the object.
  EXPECT_TRUE(watch.expired());
}

TEST(RpcHelperTest, ClientWarningsForEachKind) {
  Owner owner;
  auto hero = std::make_shared<Hero>();
  RpcHelper::AddRpc(owner, Object(hero), false, nullptr);
  // Adding and then removing the hero leaves a known name with no targets. That makes the third
  // warning below differ from the one for a name that was never registered.
  owner.RemoveRpc(Object(hero));
  LogRecorder recorder;
  ClientDispatch(owner, ByHash(5, {}));
  ClientDispatch(owner, ByName("Nope", {}));
  // Kept in a variable because the warning for a name without targets prints the whole call, and
  // the expected text is built from the same object.
  const RPCModel noTarget = ByName("Hit", {Object(1)});
  ClientDispatch(owner, noTarget);
  ClientDispatch(owner, ByName("", {}));  // dropped without a word
  EXPECT_EQ(Warnings(recorder),
            (std::vector<std::string>{
                "[mask:5]的远程方法未被收集!请定义[Rpc(hash = 5)] void xx方法和参数, "
                "并使用client.AddRpc方法收集rpc方法!",
                "Nope的远程方法未被收集!请定义[Rpc]void Nope方法和参数, "
                "并使用client.AddRpc方法收集rpc方法!",
                noTarget.ToString() + "的远程方法未被收集!请定义[Rpc]void xx方法和参数, "
                                      "并使用client.AddRpc方法收集rpc方法!"}));
  EXPECT_EQ(owner.Drain(), 0);
}

TEST(RpcHelperTest, ServerAndPlayerWarningsNameThePlayer) {
  const Object player(std::make_shared<RpcTest::Player>("P7"));
  const RPCModel model = ByName("Hit", {});
  struct Row {
    const char* owner;
    // The number selects the message: 0 for an unknown hash, 1 for an unknown name, 2 for a name
    // without targets. It is passed directly, so no registry is needed.
    void (*log)(int, const Object&, const RPCModel&);
  } rows[] = {{"server", &RpcRoutes::ServerLog}, {"client", &RpcRoutes::PlayerLog}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    LogRecorder recorder;
    RPCModel hashed = ByHash(3, {});
    row.log(0, player, hashed);
    row.log(1, player, ByName("Foo", {}));
    row.log(2, player, model);
    row.log(3, player, model);  // any other kind logs nothing
    // The two routes differ in this ending alone, which names the object whose AddRpc should be
    // used.
    const std::string tail = std::string(", 并使用") + row.owner + ".AddRpc方法收集rpc方法!";
    EXPECT_EQ(Warnings(recorder),
              (std::vector<std::string>{
                  "[P7] [mask:3]的远程方法未被收集!请定义[Rpc(hash = 3)] void xx方法和参数" + tail,
                  "[P7] Foo的远程方法未被收集!请定义[Rpc]void Foo方法和参数" + tail,
                  "[P7] " + model.ToString() + "的远程方法未被收集!请定义[Rpc]void xx方法和参数" +
                      tail}));
  }
}

TEST(RpcHelperTest, ArrivalLineGoesToTheEngineLogOnlyWhenItIsOn) {
  Owner owner;
  const RPCModel model = ByName("Nobody", {});
  {
    VentorEngine::LogCapture capture;
    LogRecorder quiet;
    ClientDispatch(owner, model);
    EXPECT_EQ(capture.Texts(VentorEngine::LogType::Log),
              std::vector<std::string>{"到达:" + model.ToString()});
  }
  {
    VentorEngine::LogCapture capture;
    LogRecorder quiet;
    VentorEngine::Debug::LogEnabled(false);
    ClientDispatch(owner, model);
    // The switch is static and would stay off for later tests, so it is turned on again before the
    // check.
    VentorEngine::Debug::LogEnabled(true);
    EXPECT_TRUE(capture.Lines().empty());
  }
}

// Gives each test a registered hero and a clock that stands at 1000 until the test moves it, so
// expiry does not depend on real time.
class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hero_ = std::make_shared<Hero>();
    RpcHelper::AddRpc(owner_, Object(hero_), false, nullptr);
  }
  std::shared_ptr<RPCModelTask> Wait(std::uint32_t tick, bool intercept = false) {
    auto task = std::make_shared<RPCModelTask>();
    task->tick = tick;
    task->intercept = intercept;
    // The task waits on the same entry that holds the targets of Hit. The entry must already
    // exist, which SetUp ensures by registering the hero first.
    owner_.RpcDic().Item("Hit")->TaskQueue.Enqueue(task);
    return task;
  }
  Owner owner_;
  std::shared_ptr<Hero> hero_;
  std::shared_ptr<Net::Rt::ManualClock> clock_ = std::make_shared<Net::Rt::ManualClock>(1000);
  // Must be declared after clock_, because members are initialised in declaration order and this
  // one takes the clock.
  Net::Rt::ScopedClock scoped_{clock_};
};

TEST_F(TaskTest, InterceptTakesTheReplyAndTheTargetsAreNotCalled) {
  auto task = Wait(5000, true);
  ClientDispatch(owner_, ByName("Hit", {Object(1)}));
  EXPECT_TRUE(task->IsCompleted());
  // The intercepting task receives the call itself in its model, and nothing is queued for the
  // hero.
  EXPECT_EQ(task->model.func, "Hit");
  EXPECT_EQ(owner_.Drain(), 0);
}

TEST_F(TaskTest, WithoutInterceptOrCallbackTheTargetsAreCalledToo) {
  auto task = Wait(5000);
  ClientDispatch(owner_, ByName("Hit", {Object(1)}));
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_EQ(owner_.Drain(), 1);
  EXPECT_EQ(hero_->journal.Lines(), std::vector<std::string>{"hero.Hit(1)"});
}

TEST_F(TaskTest, ACallbackIsQueuedWithTheArgumentsAndTheTargetsAreNotCalled) {
  auto task = Wait(5000);
  std::vector<Object> got;
  task->callback = [&](const std::vector<Object>& pars) { got = pars; };
  ClientDispatch(owner_, ByName("Hit", {Object(9)}));
  EXPECT_TRUE(got.empty());  // queued, not run on the delivering thread
  // The single piece of queued work is the callback; the hero's journal stays empty, so the
  // callback replaces the targets even without intercept.
  EXPECT_EQ(owner_.Drain(), 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].As<std::int32_t>(), 9);
  EXPECT_TRUE(hero_->journal.Lines().empty());
}

// Expiry has to be judged by the wrapped distance between the two ticks. From 0xFFFFFF00 to 0x10
// is 0x110 ticks forward, so that task is live; with the values swapped it expired 0x110 ticks
// ago. A plain comparison of the unsigned values would get both rows wrong. A task is still live
// at the exact expiry tick.
TEST_F(TaskTest, ExpiredTasksAreDroppedAcrossTheTickWrap) {
  struct Row {
    const char* what;
    std::uint32_t now;
    std::uint32_t tick;
    bool live;
  } rows[] = {
      {"before expiry", 1000, 5000, true},
      {"at expiry", 5000, 5000, true},
      {"past expiry", 5001, 5000, false},
      {"expiry after the wrap, now before it", 0xFFFFFF00u, 0x10u, true},
      {"expiry before the wrap, now after it", 0x10u, 0xFFFFFF00u, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    clock_->SetTickCount(row.now);
    auto task = Wait(row.tick, true);
    ClientDispatch(owner_, ByName("Hit", {Object(1)}));
    EXPECT_EQ(task->IsCompleted(), row.live);
    // A live task intercepts the call, so nothing is queued. An expired one is passed over and the
    // call reaches the hero, giving one.
    EXPECT_EQ(owner_.Drain(), row.live ? 0 : 1);
  }
}

}  // namespace
