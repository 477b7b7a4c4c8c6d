/*
 * Applies the same operations to an EntityTransform and an engine Transform and requires both to
 * end in the same pose. SetUp gives the two one starting pose, and ExpectTwins compares position,
 * rotation and axes after each step. World-space turns and all translations are worked out on the
 * engine side from its position, its rotation and TransformDirection, so those expected values
 * don't come from the entity's own code. The look-at case has no twin step and is checked against
 * vector arithmetic instead.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "components/EntityTransform.h"
#include "components/NTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace {

using Net::Component::EntityTransform;
using Net::Component::NTransform;
using VentorEngine::Space;

// The tolerance is absolute, 1e-4 per component, which leaves room for float rounding between the
// two ways of computing a pose.
void ExpectNear(const Net::Vector3& actual, const Net::Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// q and -q are one rotation.
void ExpectSameRotation(const Net::Quaternion& actual, const Net::Quaternion& expected) {
  // For unit quaternions the absolute dot is the cosine of half the angle between them, so this
  // bound accepts a difference of about half a degree.
  EXPECT_GT(std::fabs(Net::Quaternion::Dot(actual, expected)), 0.99999f)
      << actual.ToString("F5") << " vs " << expected.ToString("F5");
}

// Each case moves the entity and an engine transform the same way, from
// the same start, and compares the two.
class EntityTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = VentorEngine::GameObject::Create("twin")->transform();
    // The start is off the origin and turned about three axes, so mixing up local and world space
    // changes the result.
    engine->position({1, 2, 3});
    engine->rotation(VentorEngine::Quaternion::Euler(10, 40, -25));
    entity = EntityTransform(engine->position(), engine->rotation());
  }

  void ExpectTwins() {
    ExpectNear(entity.position(), engine->position());
    ExpectSameRotation(entity.rotation(), engine->rotation());
    ExpectNear(entity.forward(), engine->rotation() * VentorEngine::Vector3::forward);
    ExpectNear(entity.up(), engine->TransformDirection(VentorEngine::Vector3::up));
    ExpectNear(entity.left(), engine->TransformDirection(VentorEngine::Vector3::left));
  }

  // Members are destroyed in reverse order, so the engine transform's reference is dropped while
  // the world still exists.
  VentorEngine::World world;
  std::shared_ptr<VentorEngine::Transform> engine;
  EntityTransform entity;
};

TEST_F(EntityTransformTest, StartsAsTheEngineTransformDoes) {
  ExpectTwins();
  ExpectNear(entity.localScale(), {1, 1, 1});
  EXPECT_EQ(entity.matrix.m33, 1.0f);
  EntityTransform identity;
  EXPECT_TRUE(identity.matrix.isIdentity());
  NTransform shortName(Net::Vector3(4, 5, 6), Net::Quaternion::identity);
  ExpectNear(shortName.position(), {4, 5, 6});
}

TEST_F(EntityTransformTest, RotatesInItsOwnSpaceAndInTheWorlds) {
  entity.Rotate(30, 0, 15);
  engine->Rotate(30, 0, 15);
  ExpectTwins();

  // A world-space turn multiplies from the left; on the right it would turn about the entity's own
  // axes.
  const auto world_q = Net::Quaternion::Euler(0, 90, 0);
  entity.Rotate(Net::Vector3(0, 90, 0), Space::World);
  engine->rotation(world_q * Net::Quaternion(engine->rotation()));
  ExpectTwins();
}

TEST_F(EntityTransformTest, TranslatesAlongItsOwnAxesOrTheWorlds) {
  entity.Translate(0, 0, 2);
  engine->position(engine->position() + engine->TransformDirection(0, 0, 2));
  ExpectTwins();

  entity.Translate(Net::Vector3(1, -1, 0.5f), Space::World);
  engine->position(engine->position() + VentorEngine::Vector3(1, -1, 0.5f));
  ExpectTwins();
}

TEST_F(EntityTransformTest, EulerAnglesAndLocalRotationWriteTheUpper3x3) {
  entity.eulerAngles(Net::Vector3(20, 30, 40));
  ExpectNear(entity.eulerAngles(), {20, 30, 40});
  engine->rotation(VentorEngine::Quaternion::Euler(20, 30, 40));
  ExpectTwins();

  entity.localRotation(VentorEngine::Quaternion::identity);
  ExpectSameRotation(entity.rotation(), Net::Quaternion::identity);
  ExpectNear(entity.position(), {1, 2, 3});  // the translation stays
}

TEST_F(EntityTransformTest, LookAtTurnsForwardTowardTheTarget) {
  const Net::Vector3 target(4, 2, 7);
  entity.LookAt(target);
  ExpectNear(entity.forward(), (target - entity.position()).normalized());
  // A zero dot with world up means the right axis is level: the entity faces the target without
  // rolling.
  EXPECT_NEAR(Net::Vector3::Dot(entity.right(), Net::Vector3::up), 0.0f, 1e-4f);
}

}  // namespace
