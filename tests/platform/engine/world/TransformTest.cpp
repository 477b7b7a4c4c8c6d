/*
 * Checks the transform hierarchy: how world values follow from local ones through the parents, how
 * reparenting keeps one or the other, and how siblings and roots are ordered. Each test makes
 * named objects in the fixture's World and compares positions, rotations or child names. Expected
 * vectors are worked out by hand, with a yaw of 90 degrees turning +z to +x.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"

namespace {

using namespace VentorEngine;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  // Rotations leave small rounding errors, hence the tolerance. The message prints the whole
  // vector, not just the failing part.
  EXPECT_NEAR(actual.x, expected.x, 1e-5) << actual.ToString();
  EXPECT_NEAR(actual.y, expected.y, 1e-5) << actual.ToString();
  EXPECT_NEAR(actual.z, expected.z, 1e-5) << actual.ToString();
}

class TransformTest : public ::testing::Test {
 protected:
  // A new world for each test, so root sibling indices start from 0.
  World world;
  std::shared_ptr<Transform> Make(const std::string& name) {
    return GameObject::Create(name)->transform();
  }
  std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i)->gameObject()->name);
    return names;
  }
};

TEST_F(TransformTest, WorldValuesComeThroughTheParents) {
  auto parent = Make("parent");
  auto child = Make("child");
  parent->localPosition({1, 0, 0});
  parent->localRotation(Quaternion::Euler(0, 90, 0));
  parent->localScale({2, 2, 2});
  child->SetParent(parent.get(), false);
  child->localPosition({0, 0, 1});
  // Scaled to (0, 0, 2), turned to (2, 0, 0), moved to (3, 0, 0).
  ExpectNear(child->position(), {3, 0, 0});
  EXPECT_TRUE(child->rotation() == Quaternion::Euler(0, 90, 0));

  // Setting a world position works back through the parent: minus (1, 0, 0) gives (0, 0, -4),
  // turned back gives (4, 0, 0), and divided by the scale of 2 gives (2, 0, 0).
  child->position({1, 0, -4});
  ExpectNear(child->localPosition(), {2, 0, 0});
  ExpectNear(child->position(), {1, 0, -4});
  // The parent is turned by 90, so facing straight in the world takes a local turn of -90.
  child->rotation(Quaternion::identity);
  EXPECT_TRUE(child->localRotation() == Quaternion::Euler(0, -90, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
  auto parent = Make("parent");
  parent->position({10, 0, 0});
  parent->rotation(Quaternion::Euler(0, 0, 90));
  auto a = Make("a");
  a->position({1, 2, 3});
  // With no second argument the world values stay and the local ones are recomputed.
  a->SetParent(parent.get());
  ExpectNear(a->position(), {1, 2, 3});
  EXPECT_TRUE(a->rotation() == Quaternion::identity);
  auto b = Make("b");
  b->localPosition({1, 0, 0});
  b->SetParent(parent.get(), false);
  ExpectNear(b->localPosition(), {1, 0, 0});
  // The kept local (1, 0, 0) is turned about z to (0, 1, 0) and moved by the parent's (10, 0, 0).
  ExpectNear(b->position(), {10, 1, 0});
  EXPECT_EQ(b->parent(), parent);
  // Leaving the parent through this setter keeps the world position as well.
  b->parent(nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  ExpectNear(b->position(), {10, 1, 0});
  EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(TransformTest, ParentingCannotMakeACycle) {
  auto a = Make("a");
  auto b = Make("b");
  b->SetParent(a.get());
  EXPECT_THROW(a->SetParent(b.get()), Net::Rt::InvalidOperationException);
  EXPECT_THROW(a->SetParent(a.get()), Net::Rt::InvalidOperationException);
  // A refused call leaves the hierarchy as it was.
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrder) {
  auto parent = Make("parent");
  for (const char* n : {"c0", "c1", "c2", "c3"}) Make(n)->SetParent(parent.get());
  EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
  auto c3 = parent->GetChild(3);
  c3->SetSiblingIndex(0);
  EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c3", "c0", "c1", "c2"}));
  EXPECT_EQ(c3->GetSiblingIndex(), 0);
  // Child 0 is c3 after the move above, so sending it to the end restores the first order.
  parent->GetChild(0)->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
  // Negative values are clamped to the front; here c2 moves there.
  parent->GetChild(2)->SetSiblingIndex(-5);
  EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c2", "c0", "c1", "c3"}));
  // GetChild does not clamp: with four children, anything outside 0 to 3 throws.
  EXPECT_THROW(parent->GetChild(4), Net::Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(parent->GetChild(-1), Net::Rt::ArgumentOutOfRangeException);

  // A destroyed child leaves the list at the end of the frame.
  Object::Destroy(parent->GetChild(1)->gameObject());
  // The child destroyed is c0, and it still counts until the world steps.
  EXPECT_EQ(parent->childCount(), 4);
  world.Step();
  EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c2", "c1", "c3"}));
}

TEST_F(TransformTest, RootsKeepTheirOrderInTheWorld) {
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make("c");
  Make("under")->SetParent(a.get());
  // "under" left the roots when it got a parent, so c is the third root, after a and b.
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetSiblingIndex(0);
  EXPECT_EQ(c->GetSiblingIndex(), 0);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  // The world lists its objects in the new root order.
  EXPECT_EQ(world.Objects()[0]->name, "c");
}

TEST_F(TransformTest, DirectionsAndLocalRotation) {
  auto t = Make("t");
  t->localScale({5, 5, 5});
  t->position({7, 8, 9});
  t->Rotate(0, 90, 0);
  ExpectNear(t->TransformDirection(0, 0, 1), {1, 0, 0});  // scale and position ignored
  t->Rotate(Vector3(0, 90, 0));
  // The two yaws add up to 180 degrees, so forward points to -z.
  ExpectNear(t->TransformDirection(Vector3::forward), {0, 0, -1});
  // Rotate turns about the local axes: after a yaw, a pitch is about the new x.
  auto u = Make("u");
  u->Rotate(0, 90, 0);
  u->Rotate(90, 0, 0);
  // About the world's x axis the pitch would leave forward at (1, 0, 0); about the local one it
  // turns forward down, and up to where forward was, (1, 0, 0).
  ExpectNear(u->TransformDirection(Vector3::forward), {0, -1, 0});
  ExpectNear(u->TransformDirection(Vector3::up), {1, 0, 0});
}

}  // namespace
