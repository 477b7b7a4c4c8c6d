/*
 * Checks when a transform component sends its pose as operation 109 and what it does with poses it
 * receives. Owners are made locally with MakeOwner, while a copy of another user's object arises
 * from a pose handed to OperationSync, and the sender's mode in that pose decides the mode of the
 * copy. Reading the client's record also empties it, so several tests read it once to drop
 * start-up traffic and then count only what follows.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "components/NetworkTransform.h"
#include "components/NetworkTransformMulti.h"
#include "components/SyncMode.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"

namespace ComponentsTest {
namespace {

using Net::Share::Operation;
using Net::VentorComponent::NetworkObject;
using Net::VentorComponent::NetworkTransform;
using Net::VentorComponent::NetworkTransformMulti;
using Net::VentorComponent::SyncMode;
namespace Engine = VentorEngine;

class NetworkTransformTest : public SceneFixture {
 protected:
  // The base set-up has to come first, because it creates the manager that binds the client in the
  // Step after Connect.
  void SetUp() override {
    SceneFixture::SetUp();
    Connect(10000);
    Step();
  }
  template <typename T>
  std::shared_ptr<T> MakeOwner(SyncMode mode) {
    auto obj = MakeObject();
    auto sync = obj->gameObject()->AddComponent<T>();
    // Set before the next Step, so the component initialises with this mode. The caller has to
    // step the world before it can expect a pose.
    sync->syncMode = mode;
    return sync;
  }
  // Empties the client's whole record and keeps only the poses, so any 110 operations collected so
  // far are lost. For one stretch of frames call either this or SentDestroys, not both.
  std::vector<Operation> SentPoses() {
    std::vector<Operation> poses;
    for (const auto& opt : client->Sent())
      if (opt.cmd == 109) poses.push_back(opt);
    return poses;
  }
  // The transform component of the copy (identity 20000) that a first pose
  // from user 10001 makes; null without one.
  std::shared_ptr<NetworkTransform> CopyFrom(SyncMode senderMode, Engine::Vector3 position) {
    // Only the first pose for 20000 makes the copy; a further one acts on the existing object. No
    // frame runs here, so the caller sees the copy just as OperationSync leaves it.
    manager->OperationSync(List({PoseFrom(20000, position, senderMode)}));
    auto copy = manager->identitys.GetValueOrDefault(20000);
    return copy ? copy->GetComponent<NetworkTransform>() : nullptr;
  }
  // An operation 109 of user 10001.
  static Operation PoseFrom(std::int32_t identity, Engine::Vector3 position, SyncMode mode,
                            std::int32_t child = 0) {
    Operation opt(109, identity, Net::Vector3(position), Net::Quaternion::identity,
                  Net::Vector3::one);
    opt.uid = 10001;
    // cmd1 carries the sender's mode. index2 names the target inside the object: 0 is the object
    // itself, and n is entry n - 1 of childs.
    opt.cmd1 = static_cast<std::uint8_t>(mode);
    opt.index2 = child;
    return opt;
  }
};

TEST_F(NetworkTransformTest, CheckComparesTheLastSentPoseWithTheEnginePose) {
  auto sync = MakeOwner<NetworkTransform>(SyncMode::Control);
  sync->fixedSync = false;
  Step();
  Step();
  ASSERT_EQ(SentPoses().size(), 1u);  // the first check: scale zero against one
  struct Case {
    Engine::Vector3 move;
    float yawDegrees;
    bool sends;
  } cases[] = {
      {{0, 0, 0}, 0, false},
      {{1e-6f, 0, 0}, 0, false},  // squared 1e-12: below 1e-10, though not exactly equal
      {{2e-5f, 0, 0}, 0, true},   // squared 4e-10
      {{0.1f, 0, 0}, 0, true},    // the loose framework-pair rule (0.03) would miss it
      {{0, 0, 0}, 0.05f, false},  // dot above 0.999999
      {{0, 0, 0}, 1.0f, true},    // dot 0.99996
  };
  // The cases build on each other: a change too small to send stays in the engine pose and counts
  // toward the next comparison. The unsent 1e-6 makes the next distance about 2.1e-5, and the
  // unsent 0.05 degrees makes the last turn 1.05 degrees; both still fall on the expected side.
  for (const Case& c : cases) {
    auto node = sync->transform();
    node->position(node->position() + c.move);
    node->rotation(Engine::Quaternion::Euler(0, c.yawDegrees, 0) * node->rotation());
    // About three frames, enough for the 1/30 s send spacing to let one pose through.
    Run(0.05f);
    const auto poses = SentPoses();
    EXPECT_EQ(poses.size(), c.sends ? 1u : 0u) << c.move.x << " " << c.yawDegrees;
  }
}

TEST_F(NetworkTransformTest, AnOwnerSendsOncePerSecondStillAndAtMostThirtyWhenMoving) {
  auto sync = MakeOwner<NetworkTransform>(SyncMode::Control);
  Step();
  Step();
  client->Sent();
  Run(3.0f);
  const auto still = SentPoses().size();
  // One send a second gives about three in this time. The bounds leave room for where in its
  // second the component stands when the counting begins.
  EXPECT_GE(still, 2u);
  EXPECT_LE(still, 4u);
  const float start = Engine::Time::time();
  while (Engine::Time::time() < start + 1.0f) {
    auto node = sync->transform();
    // A step of 0.01 is 1e-4 when squared, far above the 1e-10 limit, so each frame has a change
    // to send and only the spacing limits the count.
    node->position(node->position() + Engine::Vector3(0.01f, 0, 0));
    Step();
  }
  const auto poses = SentPoses();
  // At 60 frames a second the 1/30 s spacing lands on every second or third
  // frame: between 20 and 30 sends.
  EXPECT_GE(poses.size(), 20u);
  EXPECT_LE(poses.size(), 30u);
  EXPECT_EQ(poses.back().cmd1, static_cast<std::uint8_t>(SyncMode::Control));
  EXPECT_EQ(poses.back().identity, sync->netObj()->Identity());
  EXPECT_EQ(poses.back().uid, 10000);
}

TEST_F(NetworkTransformTest, ObjectSnapUpdatesTheLastSentPoseAndAChildSnapDoesNot) {
  auto obj = MakeObject();
  auto childObject = Engine::GameObject::Create("arm");
  childObject->transform()->SetParent(obj->transform().get());
  auto sync = obj->gameObject()->AddComponent<NetworkTransformMulti>();
  sync->syncMode = SyncMode::Control;
  sync->fixedSync = false;
  sync->childs.resize(1);
  sync->childs[0].transform = childObject->transform();
  Step();
  Step();
  client->Sent();
  // The poses address the object, childs[0] and an entry past the end of childs. The last one must
  // have no effect, so 9, 9, 9 may not turn up in either position below.
  manager->OperationSync(List({PoseFrom(obj->Identity(), {1, 2, 3}, SyncMode::Control, 0),
                               PoseFrom(obj->Identity(), {4, 5, 6}, SyncMode::Control, 1),
                               PoseFrom(obj->Identity(), {9, 9, 9}, SyncMode::Control, 2)}));
  EXPECT_EQ(sync->transform()->position(), Engine::Vector3(1, 2, 3));
  EXPECT_EQ(sync->position, Net::Vector3(1, 2, 3));
  EXPECT_EQ(childObject->transform()->localPosition(), Engine::Vector3(4, 5, 6));
  // The child now stands at 4, 5, 6 while its last sent pose is still zero, so it counts as
  // changed once the pause ends. The object's last sent pose moved along with the snap, which is
  // why only the child is sent below.
  EXPECT_EQ(sync->childs[0].position, Net::Vector3(0, 0, 0));
  // Own sending pauses for 0.5 s after a pose from another user.
  Run(0.45f);
  EXPECT_TRUE(SentPoses().empty());
  // Together with the 0.45 s above this passes the 0.5 s mark and leaves a few frames for the send
  // itself.
  Run(0.1f);
  const auto poses = SentPoses();
  ASSERT_EQ(poses.size(), 1u);
  EXPECT_EQ(poses[0].index2, 1);
  EXPECT_EQ(poses[0].position, Net::Vector3(4, 5, 6));
}

TEST_F(NetworkTransformTest, ACopyFromALocalSenderMovesTowardThePoseEachFrameAndNeverSends) {
  auto sync = CopyFrom(SyncMode::Local, {10, 0, 0});
  ASSERT_TRUE(sync);
  auto copy = sync->netObj();
  EXPECT_EQ(sync->currMode, SyncMode::Synchronized);
  EXPECT_EQ(copy->transform()->position(), Engine::Vector3(10, 0, 0));
  manager->OperationSync(List({PoseFrom(20000, {20, 0, 0}, SyncMode::Local)}));
  // A later pose only sets the target for this copy; the movement begins with the next frame.
  EXPECT_EQ(copy->transform()->position().x, 10.0f);
  // Each frame covers 0.3 of the remaining way: 10 + 0.3 x 10 = 13, then 13 + 0.3 x 7 = 15.1, then
  // 15.1 + 0.3 x 4.9 = 16.57.
  const float expected[] = {13.0f, 15.1f, 16.57f};
  for (float x : expected) {
    Step();
    EXPECT_NEAR(copy->transform()->position().x, x, 1e-4f);
  }
  // Two seconds outlast both the 0.5 s pause after a received pose and the once-a-second repeat of
  // an owner, so neither can explain the empty record.
  Run(2.0f);
  EXPECT_TRUE(SentPoses().empty());
}

TEST_F(NetworkTransformTest, ACopyFromAControlSenderSnapsAndSendsItsOwnChanges) {
  auto sync = CopyFrom(SyncMode::Control, {10, 0, 0});
  ASSERT_TRUE(sync);
  auto copy = sync->netObj();
  EXPECT_EQ(sync->currMode, SyncMode::SynchronizedAll);
  manager->OperationSync(List({PoseFrom(20000, {20, 0, 0}, SyncMode::Control)}));
  EXPECT_EQ(copy->transform()->position(), Engine::Vector3(20, 0, 0));
  Step();
  // The received pose holds back sending for 0.5 s, so the move below is made after that pause has
  // ended.
  Run(0.6f);
  copy->transform()->position({21, 0, 0});
  Run(0.1f);
  const auto poses = SentPoses();
  ASSERT_FALSE(poses.empty());
  EXPECT_EQ(poses.back().position, Net::Vector3(21, 0, 0));
  EXPECT_EQ(poses.back().cmd1, static_cast<std::uint8_t>(SyncMode::SynchronizedAll));
}

TEST_F(NetworkTransformTest, DestroyingAControllingComponentAnnouncesTheObjectOnce) {
  struct Case {
    SyncMode mode;
    std::size_t destroys;
  } cases[] = {{SyncMode::Control, 2}, {SyncMode::Local, 1}, {SyncMode::Authorize, 1}};
  for (const Case& c : cases) {
    auto sync = MakeOwner<NetworkTransform>(c.mode);
    Step();
    client->Sent();
    Engine::Object::Destroy(sync->gameObject());
    Step();
    // The object's own destruction sends one; a controlling component one more.
    EXPECT_EQ(SentDestroys().size(), c.destroys) << static_cast<int>(c.mode);
  }
}

TEST_F(NetworkTransformTest, AfterQuitTheTeardownSendsNoDestroy) {
  auto sync = MakeOwner<NetworkTransform>(SyncMode::Control);
  Step();
  client->Sent();
  world.Quit();
  // Quit leaves the component without a controlling mode and the object without an identity, so
  // the destruction that follows has nothing to announce.
  EXPECT_EQ(sync->currMode, SyncMode::None);
  EXPECT_EQ(sync->netObj()->Identity(), -1);
  VentorEngine::Object::Destroy(sync->gameObject());
  Step();
  EXPECT_TRUE(SentDestroys().empty());
  EXPECT_TRUE(manager->waitDestroyList.empty());
}

}  // namespace
}  // namespace ComponentsTest
