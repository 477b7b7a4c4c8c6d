/*
 * Steps a World by hand and checks which script callbacks run, in what order, and when objects
 * really end. Recorder components append "name:Step" strings to a journal held by the test, and
 * emptying it between phases makes a comparison cover just the callbacks since the last one. The
 * fixture's world is current from its construction on, so objects made without naming a world land
 * in it. The lifetime tests at the end do without the fixture because they have to control when
 * worlds begin and end.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/ScriptComponent.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"

namespace {

using namespace VentorEngine;

// Writes every step it gets into a shared journal as "name:Step".
class Recorder : public ScriptComponent {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}
  // Both hooks run after the note is written, so a step whose hook throws still appears in the
  // journal.
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy();
  }

 private:
  void Note(const char* step) { journal_->push_back(tag_ + ":" + step); }
  std::vector<std::string>* journal_;
  std::string tag_;
};

// Has no behaviour of its own; it gives the lookups a script type that is not a Recorder.
class Other : public ScriptComponent {};

using Journal = std::vector<std::string>;

class WorldTest : public ::testing::Test {
 protected:
  // Declared before world so that it is destroyed after it: ending the world destroys the objects
  // still left, and their recorders write their last notes here through a raw pointer.
  Journal journal;
  World world;
  // SetActive has to come before AddComponent. An active object wakes a component as it is added,
  // so the other order would journal Awake and OnEnable for an object meant to start inactive.
  std::shared_ptr<Recorder> Make(const std::string& tag, bool active = true) {
    auto go = GameObject::Create(tag);
    go->SetActive(active);
    return go->AddComponent<Recorder>(&journal, tag);
  }
  // Returns the notes so far and leaves the journal empty in one move, so nothing is compared
  // twice.
  Journal Take() { return std::exchange(journal, {}); }
};

TEST_F(WorldTest, StepsRunInEngineOrder) {
  auto a = Make("a");
  EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable"}));  // at creation
  world.Step();
  EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
  auto b = Make("b");
  world.Step();
  // Make woke b before the step, so its Awake and OnEnable lead the list. Its Start then comes
  // ahead of the frame's updates, a gets no second Start, and both Updates finish before the first
  // LateUpdate.
  EXPECT_EQ(Take(), (Journal{"b:Awake", "b:OnEnable", "b:Start", "a:Update", "b:Update",
                             "a:LateUpdate", "b:LateUpdate"}));
  EXPECT_EQ(world.frameCount(), 2);
  world.Quit();
  EXPECT_EQ(Take(), (Journal{"a:OnApplicationQuit", "b:OnApplicationQuit"}));
}

TEST_F(WorldTest, InactiveObjectsWakeWhenFirstActivated) {
  auto a = Make("a", false);
  world.Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(a->awakened());
  a->gameObject()->SetActive(true);
  // Activation delivers Awake and OnEnable at once, without a step; Start still waits for the next
  // frame.
  EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable"}));
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(Take(), (Journal{"a:OnDisable", "a:OnEnable"}));  // Awake only once
  world.Step();
  EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(WorldTest, DisabledScriptsSkipFramesAndToggleCallbacks) {
  auto a = Make("a");
  Take();
  a->enabled(false);
  EXPECT_EQ(Take(), (Journal{"a:OnDisable"}));
  world.Step();
  EXPECT_TRUE(Take().empty());
  a->enabled(true);
  world.Step();
  // OnEnable was written by enabled(true) itself, the rest by the step. Start was held back
  // through the disabled frame and comes in the first enabled one.
  EXPECT_EQ(Take(), (Journal{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(WorldTest, DestructionWaitsForTheEndOfTheFrame) {
  auto a = Make("a");
  auto b = Make("b");
  world.Step();
  Take();
  // A strong reference, so the game object can still be questioned after the world has dropped it.
  std::shared_ptr<GameObject> held = a->gameObject();
  // The request comes from inside a's own Update, while the frame is still going through the
  // scripts.
  a->onUpdate = [&] { Object::Destroy(held); };
  world.Step();
  // Still alive for the rest of the frame: b and a's LateUpdate run.
  EXPECT_EQ(Take(), (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable",
                             "a:OnDestroy"}));
  EXPECT_FALSE(Object::IsAlive(held));
  EXPECT_TRUE(held->IsDestroyed());
  EXPECT_FALSE(Object::IsAlive(a));
  ASSERT_EQ(world.Objects().size(), 1u);
  EXPECT_EQ(world.Objects()[0]->name, "b");
  Object::Destroy(held);  // absent: ignored
  world.Step();
  EXPECT_EQ(Take(), (Journal{"b:Update", "b:LateUpdate"}));
}

TEST_F(WorldTest, DestroyingAParentTakesItsChildrenFirst) {
  auto parent = Make("parent");
  auto child = Make("child");
  auto grandchild = Make("grandchild");
  child->transform()->SetParent(parent->transform().get());
  grandchild->transform()->SetParent(child->transform().get());
  Take();
  Object::Destroy(parent->gameObject());
  world.Step();
  const Journal j = Take();
  // Only the destruction is compared: three objects with two callbacks each make the last six
  // notes. Anything the frame wrote before them is skipped.
  const Journal tail(j.end() - 6, j.end());
  EXPECT_EQ(tail, (Journal{"grandchild:OnDisable", "grandchild:OnDestroy", "child:OnDisable",
                           "child:OnDestroy", "parent:OnDisable", "parent:OnDestroy"}));
  EXPECT_TRUE(world.Objects().empty());
  EXPECT_EQ(child->transform(), nullptr);  // game object released
}

TEST_F(WorldTest, DestroyingOneComponentLeavesTheGameObject) {
  auto a = Make("a");
  auto go = a->gameObject();
  auto other = go->AddComponent<Other>();
  Object::Destroy(a);
  world.Step();
  EXPECT_FALSE(Object::IsAlive(a));
  EXPECT_TRUE(Object::IsAlive(go));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->GetComponents().size(), 2u);  // transform and Other
  // A transform cannot be destroyed apart from its game object, and the request throws at once
  // instead of waiting for the frame to end.
  EXPECT_THROW(Object::Destroy(go->transform()), Net::Rt::InvalidOperationException);
}

TEST_F(WorldTest, DestructionAskedForDuringDestructionHappensInTheSameFrame) {
  auto a = Make("a");
  auto b = Make("b");
  // This request arrives while a is already being destroyed, so the end of the frame has to go on
  // until no requests are left, not just handle those it began with.
  a->onDestroy = [&] { Object::Destroy(b->gameObject()); };
  Object::Destroy(a->gameObject());
  world.Step();
  EXPECT_FALSE(Object::IsAlive(b));
  EXPECT_TRUE(world.Objects().empty());
}

TEST_F(WorldTest, AFailingStepIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto a = Make("a");
  auto b = Make("b");
  a->onUpdate = [] { throw std::runtime_error("boom"); };
  Take();
  world.Step();
  // The note a:Update is there because it is written before the hook throws. The exception stops
  // neither b's Update nor a's own LateUpdate.
  EXPECT_EQ(Take(), (Journal{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                             "b:LateUpdate"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

TEST_F(WorldTest, FindObjectOfTypeTakesTheFirstLiveActiveOne) {
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
  auto hidden = Make("hidden", false);
  auto first = Make("first");
  auto second = Make("second");
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), first);
  // Asking for the base class finds derived components too, and "hidden" is passed over although
  // it was made first.
  EXPECT_EQ(Object::FindObjectOfType<ScriptComponent>(), first);
  Object::Destroy(first->gameObject());
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), first);  // until the frame ends
  world.Step();
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), second);
  EXPECT_EQ(Object::FindObjectOfType<Other>(), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<GameObject>()->name, "second");  // "hidden" is inactive
}

TEST_F(WorldTest, ActiveStateFollowsTheHierarchy) {
  auto parent = Make("parent");
  auto child = Make("child");
  child->transform()->SetParent(parent->transform().get());
  Take();
  parent->gameObject()->SetActive(false);
  // Only the parent was switched, yet the child is disabled as well, after its parent. The child's
  // own flag stays true; activeInHierarchy also takes its ancestors into account.
  EXPECT_EQ(Take(), (Journal{"parent:OnDisable", "child:OnDisable"}));
  EXPECT_TRUE(child->gameObject()->activeSelf());
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  // Moving the child out from under the inactive parent enables it again.
  child->transform()->SetParent(nullptr);
  EXPECT_EQ(Take(), (Journal{"child:OnEnable"}));
  child->transform()->SetParent(parent->transform().get());
  EXPECT_EQ(Take(), (Journal{"child:OnDisable"}));
  parent->gameObject()->SetActive(true);
  EXPECT_EQ(Take(), (Journal{"parent:OnEnable", "child:OnEnable"}));
}

TEST_F(WorldTest, LayersAndUiImages) {
  auto go = GameObject::Create("ui");
  EXPECT_EQ(go->layer, 0);
  go->layer = 5;
  auto image = go->AddComponent<UI::Image>();
  EXPECT_EQ(image->sprite, nullptr);
  image->sprite = Sprite::Create("icon");
  // Reading the name through a fresh lookup shows that GetComponent gives the attached image
  // itself.
  EXPECT_EQ(go->GetComponent<UI::Image>()->sprite->name, "icon");
  EXPECT_TRUE(image->isActiveAndEnabled());
  EXPECT_EQ(image->transform(), go->transform());
}

TEST(WorldLifetimeTest, DestructionGoesToTheObjectsOwnWorld) {
  World outer;
  auto go = GameObject::Create("outer");
  {
    World inner;
    // inner is the current world here, but the request goes to outer, which carries it out in its
    // own next step.
    Object::Destroy(go);
    inner.Step();
    EXPECT_TRUE(Object::IsAlive(go));  // not the inner world's object
  }
  outer.Step();
  EXPECT_FALSE(Object::IsAlive(go));
  EXPECT_TRUE(outer.Objects().empty());
  EXPECT_EQ(go->world(), nullptr);
  EXPECT_EQ(go->transform()->GetSiblingIndex(), 0);  // safe on a destroyed object
}

TEST(WorldLifetimeTest, NoWorldNoObjectsAndEndingAWorldDestroysWhatIsLeft) {
  EXPECT_EQ(World::Current(), nullptr);
  EXPECT_THROW(GameObject::Create("x"), Net::Rt::InvalidOperationException);
  // The journal and kept are declared outside the block because ending outer writes the last
  // notes, and both are examined after that.
  Journal journal;
  std::shared_ptr<Recorder> kept;
  {
    World outer;
    {
      World inner;
      EXPECT_EQ(World::Current(), &inner);
    }
    EXPECT_EQ(World::Current(), &outer);
    kept = GameObject::Create("a")->AddComponent<Recorder>(&journal, "a");
    auto child = GameObject::Create("b")->AddComponent<Recorder>(&journal, "b");
    child->transform()->SetParent(kept->transform().get());
    journal.clear();
  }
  EXPECT_EQ(World::Current(), nullptr);
  // No step was taken: ending the world alone disables and destroys what is left, the child before
  // its parent.
  EXPECT_EQ(journal, (Journal{"b:OnDisable", "b:OnDestroy", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(Object::IsAlive(kept));
  EXPECT_EQ(kept->gameObject(), nullptr);
}

}  // namespace
