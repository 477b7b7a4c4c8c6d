#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/math/SingleCase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace {

using namespace VentorEngine;

class Manager : public Net::Component::SingleCase<Manager> {
 public:
  int ownAwakes = 0;

 protected:
  void Awake() override {
    SingleCase::Awake();
    ++ownAwakes;  // the deriving step runs even on a duplicate
  }
};

class Unused : public Net::Component::SingleCase<Unused> {};

class SingleCaseTest : public ::testing::Test {
 protected:
  World world;
  static std::shared_ptr<Manager> Add(const std::string& name, bool active = true) {
    auto go = GameObject::Create(name);
    go->SetActive(active);
    return go->AddComponent<Manager>();
  }
};

TEST_F(SingleCaseTest, ALaterManagerDestroysItsOwnGameObject) {
  auto first = Add("first");
  auto second = Add("second");
  EXPECT_EQ(first->ownAwakes, 1);
  EXPECT_EQ(second->ownAwakes, 1);
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_TRUE(Object::IsAlive(second));  // destruction waits for the frame's end
  world.Step();
  EXPECT_FALSE(Object::IsAlive(second));
  EXPECT_FALSE(Object::IsAlive(second->gameObject()));
  EXPECT_TRUE(Object::IsAlive(first));
  EXPECT_EQ(Manager::I(), first);
  ASSERT_EQ(world.Objects().size(), 1u);
}

TEST_F(SingleCaseTest, AfterTheInstanceIsDestroyedTheWorldIsSearchedAgain) {
  auto first = Add("first");
  auto waiting = Add("waiting", false);  // never woken, so it did not destroy itself
  Object::Destroy(first->gameObject());
  world.Step();
  EXPECT_EQ(Manager::Instance(), nullptr);  // the only other one is inactive
  waiting->gameObject()->SetActive(true);
  EXPECT_EQ(Manager::Instance(), waiting);
  EXPECT_EQ(waiting->ownAwakes, 1);
  world.Step();
  EXPECT_TRUE(Object::IsAlive(waiting));
}

TEST(SingleCaseLifetimeTest, AnInstanceDoesNotOutliveItsWorld) {
  std::shared_ptr<Manager> old;
  {
    World first;
    old = GameObject::Create("old")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), old);
  }
  World second;
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto fresh = GameObject::Create("fresh")->AddComponent<Manager>();
  second.Step();
  EXPECT_TRUE(Object::IsAlive(fresh));  // the old one no longer counts
  EXPECT_EQ(Manager::Instance(), fresh);
}

TEST_F(SingleCaseTest, ShowAndHideKeepABackStack) {
  auto manager = Add("manager");
  std::vector<std::string> ran;
  EXPECT_EQ(Manager::Show([&] { ran.push_back("a"); }), manager);
  EXPECT_EQ(Manager::Show([&] { ran.push_back("b"); }), manager);
  Manager::Hide(true);
  EXPECT_FALSE(manager->gameObject()->activeSelf());
  EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
  Manager::Show();
  EXPECT_TRUE(manager->gameObject()->activeSelf());
  Manager::Hide(false);  // deactivates only
  EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
  Manager::Hide(true);
  Manager::Hide(true);  // stack empty: nothing runs
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(manager->OnBack.empty());
}

TEST_F(SingleCaseTest, ShowWithoutAnInstanceDoesNothing) {
  bool ran = false;
  EXPECT_EQ(Unused::Show([&] { ran = true; }), nullptr);
  Unused::Hide(true);
  EXPECT_FALSE(ran);
}

}  // namespace
