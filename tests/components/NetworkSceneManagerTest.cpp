/*
 * Drives the scene manager and the components on network objects without a network. Operations are
 * handed straight to OperationSync, and the tests then look at the manager's identitys table, at
 * the operations that reached OnOtherOperator and at the engine log. Component set-up, binding to
 * the client and destruction take effect in frames, hence the Step calls between an action and its
 * check. The Counter behaviour and its type registration give a received call a real method to
 * run.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "components/NetworkBehaviour.h"
#include "components/NetworkObject.h"
#include "network/rpc/RPCFun.h"
#include "network/share/RPCModel.h"
#include "platform/engine/LogType.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/ManualClock.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvert.h"

namespace ComponentsTest {

// Keeps the argument of each call, so a test sees whether a call arrived, how often and with what
// value.
class Counter : public Net::VentorComponent::NetworkBehaviour {
 public:
  std::vector<std::int32_t> hits;
  void Hit(std::int32_t v) { hits.push_back(v); }
};

}  // namespace ComponentsTest

// Makes Hit known by name. The call operation in a test below carries only the text of the method
// name and the arguments, so without this entry it could not be matched to the C++ method.
NET_TYPE(ComponentsTest::Counter, "ComponentsTest.Counter") {
  b.Class().Base<Net::VentorComponent::NetworkBehaviour>().NoFactory();
  Net::Share::RPCFun::On(b.Method("Hit", &ComponentsTest::Counter::Hit));
}

namespace ComponentsTest {
namespace {

using Net::Share::Operation;
using Net::VentorComponent::NetworkObject;
using VentorEngine::LogType;
using VentorEngine::Object;

using NetworkSceneManagerTest = SceneFixture;

std::shared_ptr<Counter> AddCounter(const std::shared_ptr<NetworkObject>& obj) {
  return obj->gameObject()->AddComponent<Counter>();
}

TEST_F(NetworkSceneManagerTest, ComponentIdsRenumberAndTheTwelfthIsRefused) {
  auto obj = MakeObject(1);
  std::vector<std::shared_ptr<Counter>> counters;
  for (int i = 0; i < 12; ++i) counters.push_back(AddCounter(obj));
  Step();
  // Ids 0 to 10 are handed out, eleven in all. The twelfth component keeps -1 and is not listed.
  ASSERT_EQ(obj->networkBehaviours.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(counters[i]->NetComponentID(), i);
  EXPECT_EQ(counters[11]->NetComponentID(), -1);
  EXPECT_TRUE(log.Contains(LogType::Exception, "组件最多不能超过10个"));
  Object::Destroy(counters[1]);
  Step();
  // Removing entry 1 closes the gap, so the later components move down by one: counters[2] goes
  // from 2 to 1 and counters[10] from 10 to 9. An id is a position in the list and can change
  // during the object's life.
  ASSERT_EQ(obj->networkBehaviours.size(), 10u);
  EXPECT_EQ(obj->networkBehaviours[1], counters[2]);
  EXPECT_EQ(counters[2]->NetComponentID(), 1);
  EXPECT_EQ(counters[10]->NetComponentID(), 9);
}

TEST_F(NetworkSceneManagerTest, AnEditorIdLeavesTheEntriesBeforeItEmpty) {
  auto obj = MakeObject(1);
  auto counter = AddCounter(obj);
  // Set before the first Step, so the component is initialised with an id already chosen. The list
  // grows to 3 + 1 = 4 entries, and code that walks it has to expect null ones.
  counter->NetComponentID(3);
  Step();
  ASSERT_EQ(obj->networkBehaviours.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(obj->networkBehaviours[i]);
  EXPECT_EQ(obj->networkBehaviours[3], counter);
}

TEST_F(NetworkSceneManagerTest, ABehaviourWithoutNetworkObjectLogsAndStaysUninitialised) {
  auto parent = MakeObject(2);
  auto child = VentorEngine::GameObject::Create("child");
  // The child has no NetworkObject of its own, so its behaviour has to find the one on the parent.
  child->transform()->SetParent(parent->transform().get());
  auto underParent = child->AddComponent<Counter>();
  auto alone = VentorEngine::GameObject::Create("alone")->AddComponent<Counter>();
  Step();
  EXPECT_TRUE(underParent->isInit);
  EXPECT_EQ(underParent->netObj(), parent);
  EXPECT_FALSE(alone->isInit);
  EXPECT_FALSE(alone->netObj());
  EXPECT_TRUE(log.Contains(LogType::Error, "alone: no NetworkObject"));
}

TEST_F(NetworkSceneManagerTest, CodesTheManagerDoesNotHandleReachOnOtherOperatorUnchanged) {
  Connect(10000);
  Step();
  std::vector<Operation> ops;
  for (std::uint8_t code :
       {0, 2, 19, 100, 101, 102, 103, 104, 105, 106, 107, 108, 111, 112, 113, 116, 255}) {
    Operation opt(code, 40000 + code);
    opt.uid = 10001;
    // The remaining fields get recognisable values, so that comparing whole operations below also
    // reveals a field changed on the way.
    opt.index = 3;
    opt.index2 = code;
    opt.name = "n" + std::to_string(code);
    ops.push_back(opt);
  }
  manager->OperationSync(List(ops));
  EXPECT_EQ(manager->others, ops);
  // The identities in these operations are unknown to the manager, but these codes do not make
  // copies.
  EXPECT_EQ(manager->identitys.Count(), 0);
}

TEST_F(NetworkSceneManagerTest, AnOperationNamingAnUnknownIdentityMakesTheCopyFromItsTemplate) {
  Connect(10000);
  Step();
  const std::uint8_t codes[] = {26, 27, 109, 115};
  for (std::uint8_t code : codes) {
    Operation opt(code, 20000 + code);
    opt.uid = 10001;
    manager->OperationSync(List({opt}));
    // There is no Step in between: the copy is registered and has its component listed by the time
    // OperationSync returns.
    auto copy = manager->identitys.GetValueOrDefault(20000 + code);
    ASSERT_TRUE(copy) << int(code);
    EXPECT_FALSE(copy->isLocal);
    EXPECT_EQ(copy->Identity(), 20000 + code);
    // The one behaviour is the transform component that the fixture's template adds.
    EXPECT_EQ(copy->networkBehaviours.size(), 1u);
  }
  // A template index outside the list makes nothing.
  for (std::int32_t index : {-1, 1, 7}) {
    // The fixture registers a single template, so 0 is the only valid index and 1 is the first
    // past the end.
    Operation opt(109, 30000);
    opt.index = index;
    manager->OperationSync(List({opt}));
  }
  EXPECT_FALSE(manager->identitys.ContainsKey(30000));
  EXPECT_EQ(manager->identitys.Count(), 4);
}

TEST_F(NetworkSceneManagerTest, AThrowingOperationIsLoggedAndTheRestOfTheListApplies) {
  Connect(10000);
  Step();
  manager->throwOn = 100;
  // Code 100 throws in first and third place. That 101 and 102 both arrive, with two errors
  // logged, shows that a failure is caught for its own operation and not around the whole list.
  manager->OperationSync(List({Operation(100), Operation(101), Operation(100), Operation(102)}));
  ASSERT_EQ(manager->others.size(), 2u);
  EXPECT_EQ(manager->others[0].cmd, 101);
  EXPECT_EQ(manager->others[1].cmd, 102);
  EXPECT_EQ(log.Texts(LogType::Error).size(), 2u);
  EXPECT_TRUE(log.Contains(LogType::Error, "operation failed"));
}

TEST_F(NetworkSceneManagerTest, ACallOperationRunsLocallyThroughTheRegisteredComponent) {
  Connect(10000);
  Step();
  auto counter = AddCounter(MakeObject());
  Step();
  // Registration with the client is what lets the call below find this instance.
  ASSERT_TRUE(counter->isRegistered);
  const Net::Share::RPCModel call(1, std::string("Hit"), {Net::Rt::Object(std::int32_t{5})});
  Operation opt(
      1, Net::System::MakeSharedBytes(Net::Serialize::NetConvert::Serialize(call, {}, false)));
  manager->OperationSync(List({opt}));
  client->NetworkTick();
  EXPECT_EQ(counter->hits, std::vector<std::int32_t>{5});
}

TEST_F(NetworkSceneManagerTest, ComponentsInitialisedWithoutAClientRegisterWhenTheManagerBinds) {
  // The fixed identity lets the object initialise with no client and no allocator, so only the
  // registration stays open.
  auto obj = MakeObject(4);
  auto counter = AddCounter(obj);
  Step();
  ASSERT_TRUE(counter->isInit);
  EXPECT_FALSE(counter->isRegistered);
  // Without a client nothing is sent and nothing breaks.
  Object::Destroy(VentorEngine::GameObject::Create("x")->AddComponent<Counter>());
  Step();
  // Binding happens after the components were set up, so the manager has to register those already
  // present as well as start the identity range.
  Connect(10000);
  Step();
  EXPECT_TRUE(counter->isRegistered);
  EXPECT_EQ(manager->client, client.get());
  EXPECT_EQ(NetworkObject::IDENTITY(), 15000);
}

TEST_F(NetworkSceneManagerTest, TheManagerGivesUpAfterTenSecondsWithoutAConnection) {
  // The clock moves only by hand. The first Step starts the wait, 9999 ms later it is still
  // running, and one more millisecond completes the 10000.
  auto clock = std::make_shared<Net::Rt::ManualClock>(1000);
  auto previous = Net::Rt::Clock::Current();
  Net::Rt::Clock::SetCurrent(clock);
  Step();
  clock->Advance(9999);
  Step();
  EXPECT_FALSE(log.Contains(LogType::Log, "连接超时!"));
  clock->Advance(1);
  Step();
  EXPECT_TRUE(log.Contains(LogType::Log, "连接超时!"));
  // The earlier clock comes back before Connect, so that neither the client nor later tests run on
  // the stopped one.
  Net::Rt::Clock::SetCurrent(previous);
  Connect(10000);
  Step();
  // A connection made after the time-out is no longer picked up, so the client stays unbound and
  // the identity range is not set.
  EXPECT_EQ(manager->client, nullptr);
  EXPECT_FALSE(NetworkObject::IsInitIdentity());
}

TEST_F(NetworkSceneManagerTest, ALeavingPlayerTakesItsObjectAndItsRangeAlong) {
  Connect(10000);
  Step();
  auto own = MakeObject();
  Step();
  // These probe the edges of what belongs to user 10001: its own id, and its block from 20000 to
  // 20000 + 5000 - 1 = 24999. 25000 starts the next user's block and has to survive, although
  // 10001 sent the operation for it.
  for (std::int32_t identity : {10001, 20000, 24999, 25000}) {
    Operation opt(109, identity);
    opt.uid = 10001;
    manager->OperationSync(List({opt}));
  }
  Step();
  manager->OperationSync(List({Operation(114, 10001)}));
  Step();
  EXPECT_TRUE(Object::IsAlive(own));
  for (std::int32_t identity : {10001, 20000, 24999})
    EXPECT_FALSE(Object::IsAlive(manager->identitys.GetValueOrDefault(identity))) << identity;
  EXPECT_TRUE(Object::IsAlive(manager->identitys.GetValueOrDefault(25000)));
}

}  // namespace
}  // namespace ComponentsTest
