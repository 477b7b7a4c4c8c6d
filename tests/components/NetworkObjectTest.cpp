/*
 * Checks how network objects obtain, give back and share their identities. Most tests connect a
 * recording client as user 10000, step the world so that the manager picks the client up, then
 * create or destroy objects and step again, because identities are assigned and released during
 * frames and not at the call. Results are read from the object's own identity, the manager's
 * identitys table, the engine log and the 110 operations the client recorded. The allocator is
 * static, so it has to be cleared between tests.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "components/NetworkObject.h"
#include "platform/engine/LogType.h"

namespace ComponentsTest {
namespace {

using Net::VentorComponent::NetworkObject;
using VentorEngine::LogType;
using VentorEngine::Object;

using NetworkObjectTest = SceneFixture;

TEST(NetworkObjectRangeTest, EachUserOwnsCapacityIdentitiesWrappingIn32Bits) {
  NetworkObject::Init(5000);
  struct Case {
    std::int32_t uid;
    std::int32_t start;
  } cases[] = {
      {10000, 15000},
      {10001, 20000},
      {10002, 25000},
      {9999, 10000},
      // (439500 - 9999) x 5000 + 10000 = 2147515000, past the int32 end.
      {439500, -2147452296},
  };
  // The start is (uid - 9999) x capacity + 10000. With 5000 per user, 10001 gives 2 x 5000 + 10000
  // = 20000, the first value after user 10000's block of 15000 to 19999.
  for (const Case& c : cases) EXPECT_EQ(NetworkObject::GetUserIdOffset(c.uid), c.start) << c.uid;
  NetworkObject::UnInit();
  EXPECT_FALSE(NetworkObject::IsInitIdentity());
}

TEST_F(NetworkObjectTest, LocalObjectsTakeIdentitiesInOrderUntilTheRangeIsUsedUp) {
  Connect(10000);
  Step();
  EXPECT_EQ(NetworkObject::IDENTITY(), 15000);
  // The manager has already bound the client, so this replaces its larger range, which began at
  // 15000, before an object has taken anything from it.
  NetworkObject::Init(3);  // 10003 .. 10005 for user 10000
  std::vector<std::shared_ptr<NetworkObject>> objects;
  for (int i = 0; i < 4; ++i) objects.push_back(MakeObject());
  Step();
  EXPECT_EQ(objects[0]->Identity(), 10003);
  EXPECT_EQ(objects[1]->Identity(), 10004);
  EXPECT_EQ(objects[2]->Identity(), 10005);
  EXPECT_FALSE(Object::IsAlive(objects[3]));
  EXPECT_TRUE(log.Contains(LogType::Error, "网络标识已用完!"));
}

TEST_F(NetworkObjectTest, ReleasedIdentitiesReturnOldestFirstOnlyAfterASecond) {
  Connect(10000);
  Step();
  auto a = MakeObject();
  auto b = MakeObject();
  auto c = MakeObject();
  Step();
  ASSERT_EQ(b->Identity(), 15001);
  Object::Destroy(b->gameObject());
  Step();
  Object::Destroy(a->gameObject());
  Step();
  EXPECT_EQ(SentDestroys(), (std::vector<std::int32_t>{15001, 15000}));
  // Half a second is still inside the waiting time, so d gets the fresh 15003 although two
  // identities have been released.
  Run(0.5f);
  auto d = MakeObject();
  Step();
  EXPECT_EQ(d->Identity(), 15003);
  // More than a second has now passed since both releases. b was destroyed a frame before a, so
  // 15001 comes back ahead of 15000.
  Run(0.6f);
  auto e = MakeObject();
  auto f = MakeObject();
  Step();
  EXPECT_EQ(e->Identity(), 15001);
  EXPECT_EQ(f->Identity(), 15000);
  EXPECT_EQ(c->Identity(), 15002);
}

TEST_F(NetworkObjectTest, ReleaseKeepsALiveObjectRegisteredAgainUnderTheIdentity) {
  Connect(10000);
  Step();
  auto first = MakeObject(7);
  Step();
  Object::Destroy(first->gameObject());
  Step();
  // The second object takes over 7 while the first one's release is still waiting. When that wait
  // ends, removing the entry by its key alone would drop the live object.
  auto second = MakeObject(7);
  Step();
  Run(1.2f);
  std::shared_ptr<NetworkObject> holder;
  ASSERT_TRUE(manager->identitys.TryGetValue(7, holder));
  EXPECT_EQ(holder, second);
  // A fixed identity never sends 110.
  EXPECT_TRUE(SentDestroys().empty());
  // Once the live one goes too, its entry leaves a second later.
  Object::Destroy(second->gameObject());
  Run(1.2f);
  EXPECT_FALSE(manager->identitys.ContainsKey(7));
}

TEST_F(NetworkObjectTest, ADuplicateFixedIdentityReplacesTheEarlierObject) {
  Connect(10000);
  Step();
  auto first = MakeObject(5);
  auto second = MakeObject(5);
  Step();
  Step();
  EXPECT_FALSE(Object::IsAlive(first));
  EXPECT_EQ(first->Identity(), -1);
  EXPECT_TRUE(Object::IsAlive(second));
  EXPECT_EQ(manager->identitys.GetValueOrDefault(5), second);
  EXPECT_TRUE(log.Contains(LogType::Log, "uid:5发生了两次实例化!"));
  EXPECT_TRUE(SentDestroys().empty());
}

TEST_F(NetworkObjectTest, AGameSetIdentitySends110ButIsNeverReused) {
  Connect(10000);
  Step();
  auto player = MakeObject();
  player->Identity(10000);  // the player's own object, under its user id
  Step();
  EXPECT_EQ(manager->identitys.GetValueOrDefault(10000), player);
  Object::Destroy(player->gameObject());
  Step();
  EXPECT_EQ(SentDestroys(), std::vector<std::int32_t>{10000});
  Run(1.2f);
  auto next = MakeObject();
  Step();
  // 10000 was released over a second ago, yet the allocator starts with 15000: an identity it did
  // not hand out does not join the ones it gives again.
  EXPECT_EQ(next->Identity(), 15000);
}

TEST_F(NetworkObjectTest, ARemoteCopySendsNothingWhenDestroyed) {
  Connect(10000);
  Step();
  // 20005 lies in user 10001's block, 20000 to 24999, so the object made for it is a copy of
  // something another user owns.
  Net::Share::Operation opt(109, 20005);
  opt.uid = 10001;
  manager->OperationSync(List({opt}));
  auto copy = manager->identitys.GetValueOrDefault(20005);
  ASSERT_TRUE(copy);
  Step();
  Object::Destroy(copy->gameObject());
  Step();
  EXPECT_TRUE(SentDestroys().empty());
}

TEST_F(NetworkObjectTest, WithoutTheAllocatorOnlyFixedIdentitiesInitialise) {
  auto fixed = MakeObject(3);
  auto plain = MakeObject();
  Step();
  Step();
  EXPECT_TRUE(Object::IsAlive(fixed));
  EXPECT_EQ(manager->identitys.GetValueOrDefault(3), fixed);
  EXPECT_FALSE(Object::IsAlive(plain));
  EXPECT_TRUE(log.Contains(LogType::Error, "网络标识未初始化"));
}

}  // namespace
}  // namespace ComponentsTest
