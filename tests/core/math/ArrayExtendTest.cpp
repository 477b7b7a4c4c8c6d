#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "containers/MyDictionary.h"
#include "core/math/ArrayExtend.h"
#include "core/math/Vector3.h"
#include "core/timing/Loop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/ScriptComponent.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"

namespace Tests {
// A script component with a public field and a property, for SetField and
// SetProperty.
class Badge : public VentorEngine::ScriptComponent {
 public:
  int level = 0;
  std::string Title() const { return title_; }
  void Title(std::string value) { title_ = std::move(value); }

 private:
  std::string title_;
};
}  // namespace Tests

NET_TYPE(Tests::Badge, "Tests.Badge") {
  b.Class()
      .Base<VentorEngine::ScriptComponent>()
      .Field("level", &Tests::Badge::level)
      .Property(
          "Title", [](const Tests::Badge& x) { return x.Title(); },
          [](Tests::Badge& x, const std::string& v) { x.Title(v); });
}

namespace {

using namespace VentorEngine;
using Net::ArrayExtend;
namespace Rt = Net::Rt;

class ArrayExtendTest : public ::testing::Test {
 protected:
  World world;
  static std::vector<std::shared_ptr<GameObject>> Objects(int n) {
    std::vector<std::shared_ptr<GameObject>> v;
    for (int i = 0; i < n; ++i) v.push_back(GameObject::Create("o" + std::to_string(i)));
    return v;
  }
  template <typename C>
  static std::vector<bool> Active(const C& items) {
    std::vector<bool> flags;
    for (const auto& o : items) flags.push_back(o->activeSelf());
    return flags;
  }
};

TEST_F(ArrayExtendTest, ForVisitsByPositionRange) {
  const std::vector<int> a{10, 11, 12, 13};
  std::vector<int> seen;
  auto note = [&](int v) { seen.push_back(v); };
  ArrayExtend::For(a, 2, 2, note);
  EXPECT_TRUE(seen.empty());  // count is an end position
  ArrayExtend::For(a, 1, 3, note);
  EXPECT_EQ(seen, (std::vector<int>{11, 12}));
  seen.clear();
  EXPECT_THROW(ArrayExtend::For(a, 2, 6, note), Rt::IndexOutOfRangeException);
  EXPECT_EQ(seen, (std::vector<int>{12, 13}));  // visited before the failure
  seen.clear();
  ArrayExtend::For(a, 2, note);
  EXPECT_EQ(seen, (std::vector<int>{12, 13}));

  std::vector<std::string> forms;
  ArrayExtend::For(std::vector<std::string>{"x", "y"},
                   [&](int i, const std::string& s) { forms.push_back(std::to_string(i) + s); });
  ArrayExtend::For(std::set<std::string>{"b", "a"},
                   [&](const std::string& s) { forms.push_back(s); });
  ArrayExtend::For(std::vector<std::string>{"p", "q"},
                   [&](int i) { forms.push_back(std::to_string(i)); });
  EXPECT_EQ(forms, (std::vector<std::string>{"0x", "1y", "a", "b", "0", "1"}));

  int sum = 0;
  Net::Loop::For(4, [&](int i) { sum += i; });
  Net::Loop::Foreach(a, [&](int v) { sum += v; });
  EXPECT_EQ(sum, 6 + 46);
}

TEST_F(ArrayExtendTest, FindRandomAndToArray) {
  const std::vector<int> a{3, 8, 9};
  EXPECT_EQ(ArrayExtend::Find(a, [](int v) { return v > 5; }), 8);
  EXPECT_EQ(ArrayExtend::Find(a, [](int v) { return v > 50; }), 0);
  auto objects = Objects(2);
  const Rt::List<std::shared_ptr<GameObject>> list{objects[0], objects[1]};
  std::shared_ptr<GameObject> found;
  EXPECT_TRUE(ArrayExtend::Find(
      list, [](const auto& o) { return o->name == "o1"; }, found));
  EXPECT_EQ(found, objects[1]);
  EXPECT_FALSE(ArrayExtend::Find(
      list, [](const auto& o) { return o->name == "zz"; }, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(ArrayExtend::Find(list, [](const auto&) { return false; }), nullptr);

  for (int i = 0; i < 20; ++i) {
    const int r = ArrayExtend::Random(a);
    EXPECT_TRUE(r == 3 || r == 8 || r == 9);
  }
  EXPECT_THROW(ArrayExtend::Random(std::vector<int>{}), Rt::IndexOutOfRangeException);

  EXPECT_EQ(ArrayExtend::ToArray(std::set<int>{5, 1, 3}), (std::vector<int>{1, 3, 5}));
  const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
  EXPECT_EQ(ArrayExtend::ToArray(bytes, 1, 3), (std::vector<std::uint8_t>{2, 3, 4}));
  EXPECT_TRUE(ArrayExtend::ToArray(bytes, 5, 0).empty());
  EXPECT_THROW(ArrayExtend::ToArray(bytes, 3, 3), Rt::ArgumentException);
  EXPECT_THROW(ArrayExtend::ToArray(bytes, -1, 1), Rt::ArgumentOutOfRangeException);
}

TEST_F(ArrayExtendTest, SetActiveFamilies) {
  auto objects = Objects(4);
  ArrayExtend::SetActiveAll(objects, true, 2);
  EXPECT_EQ(Active(objects), (std::vector<bool>{false, false, true, false}));
  ArrayExtend::SetActiveAll(objects, false, 2);
  EXPECT_EQ(Active(objects), (std::vector<bool>{true, true, false, true}));
  ArrayExtend::SetActives(objects, false);
  EXPECT_EQ(Active(objects), (std::vector<bool>{false, false, false, false}));
  ArrayExtend::SetActives(objects, true, 1, 3);
  EXPECT_EQ(Active(objects), (std::vector<bool>{false, true, true, false}));
  ArrayExtend::SetActiveAll(objects, true, 0, 1);
  EXPECT_EQ(Active(objects), (std::vector<bool>{true, false, false, false}));
  EXPECT_THROW(ArrayExtend::SetActives(objects, true, 3, 5), Rt::IndexOutOfRangeException);

  // Script components switch their game object; other components are left.
  auto scriptHolder = GameObject::Create("script");
  auto imageHolder = GameObject::Create("image");
  const Rt::List<std::shared_ptr<Component>> mixed{scriptHolder->AddComponent<Tests::Badge>(),
                                                   imageHolder->AddComponent<UI::Image>(), nullptr};
  ArrayExtend::SetActives(mixed, false);
  EXPECT_FALSE(scriptHolder->activeSelf());
  EXPECT_TRUE(imageHolder->activeSelf());
  EXPECT_THROW(ArrayExtend::SetActives(mixed, true, 0, 4), Rt::ArgumentOutOfRangeException);
}

TEST_F(ArrayExtendTest, SetEnabledFamiliesTouchScriptComponentsOnly) {
  auto go = GameObject::Create("holder");
  std::vector<std::shared_ptr<Component>> items{go->AddComponent<Tests::Badge>(),
                                                go->AddComponent<UI::Image>(),
                                                go->AddComponent<Tests::Badge>()};
  ArrayExtend::SetEnableds(items, false);
  auto enabled = [&] {
    std::vector<bool> flags;
    for (const auto& c : items) flags.push_back(std::static_pointer_cast<Behaviour>(c)->enabled());
    return flags;
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false}));
  ArrayExtend::SetEnabledsAll(items, true, 2);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));
  ArrayExtend::SetEnabledsAll(items, true, 0, 1);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false}));
}

TEST_F(ArrayExtendTest, ClearObjectsByContainerKind) {
  auto a = GameObject::Create("a")->AddComponent<Tests::Badge>();
  auto b = GameObject::Create("b")->AddComponent<Tests::Badge>();
  Rt::List<std::shared_ptr<Tests::Badge>> list{a, nullptr, b};
  ArrayExtend::ClearObjects(list);
  EXPECT_EQ(list.Count(), 0);
  world.Step();
  EXPECT_FALSE(Object::IsAlive(a->gameObject()));  // the game object went, not just the component
  EXPECT_TRUE(world.Objects().empty());

  auto holder = GameObject::Create("holder");
  std::vector<std::shared_ptr<Tests::Badge>> array{holder->AddComponent<Tests::Badge>(), nullptr};
  ArrayExtend::ClearObjects(array);
  world.Step();
  EXPECT_EQ(array.size(), 2u);  // the array keeps its items
  EXPECT_FALSE(Object::IsAlive(array[0]));
  EXPECT_TRUE(Object::IsAlive(holder));  // an array item is destroyed itself

  Net::System::MyDictionary<int, std::shared_ptr<GameObject>> map;
  map.Add(1, GameObject::Create("m1"));
  map.Add(2, nullptr);
  std::map<std::string, std::shared_ptr<GameObject>> stdMap{{"x", GameObject::Create("m2")}};
  ArrayExtend::ClearObjects(map);
  ArrayExtend::ClearObjects(stdMap);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_TRUE(stdMap.empty());
  world.Step();
  ASSERT_EQ(world.Objects().size(), 1u);
  EXPECT_EQ(world.Objects()[0], holder);
}

TEST_F(ArrayExtendTest, ChildrenLayersSpritesAndSiblingOrder) {
  auto parent = GameObject::Create("parent");
  auto children = Objects(3);
  for (const auto& c : children) c->transform()->SetParent(parent->transform().get());
  auto grandchild = GameObject::Create("grandchild");
  grandchild->transform()->SetParent(children[0]->transform().get());

  ArrayExtend::SetLayer(parent, 7);
  EXPECT_EQ(parent->layer, 0);
  for (const auto& c : children) EXPECT_EQ(c->layer, 7);
  EXPECT_EQ(grandchild->layer, 0);  // direct children only

  Rt::List<std::shared_ptr<Tests::Badge>> badges;
  for (const auto& c : children) badges.Add(c->AddComponent<Tests::Badge>());
  ArrayExtend::SortTransforms(
      Rt::List<std::shared_ptr<Tests::Badge>>{badges[2], badges[0], badges[1]}, 0);
  EXPECT_EQ(parent->transform()->GetChild(0), children[2]->transform());
  EXPECT_EQ(parent->transform()->GetChild(1), children[0]->transform());

  std::vector<std::shared_ptr<UI::Image>> images{children[0]->AddComponent<UI::Image>(),
                                                 children[1]->AddComponent<UI::Image>()};
  const auto sprite = Sprite::Create("icon");
  ArrayExtend::SetSprites(images, sprite);
  EXPECT_EQ(images[1]->sprite, sprite);

  ArrayExtend::ClearChildObjects(parent);
  world.Step();
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_FALSE(Object::IsAlive(grandchild));
  EXPECT_TRUE(Object::IsAlive(parent));
}

TEST_F(ArrayExtendTest, SetFieldAndPropertyByName) {
  Rt::List<std::shared_ptr<Tests::Badge>> badges;
  for (int i = 0; i < 3; ++i) badges.Add(GameObject::Create("b")->AddComponent<Tests::Badge>());
  ArrayExtend::SetField(badges, "level", Rt::Object(5));
  ArrayExtend::SetProperty(badges, "Title", Rt::Object("chief"));
  for (const auto& b : badges) {
    EXPECT_EQ(b->level, 5);
    EXPECT_EQ(b->Title(), "chief");
  }
  EXPECT_THROW(ArrayExtend::SetField(badges, "Title", Rt::Object("x")), Rt::NullReferenceException);
  EXPECT_THROW(ArrayExtend::SetProperty(badges, "missing", Rt::Object(1)),
               Rt::NullReferenceException);
  Rt::List<std::shared_ptr<Tests::Badge>> none;
  ArrayExtend::SetField(none, "missing", Rt::Object(1));  // no item, no failure

  // Value items change in place.
  std::vector<Net::Vector3> points(2);
  ArrayExtend::SetField(points, "y", Rt::Object(2.5f));
  EXPECT_EQ(points[1].y, 2.5f);
}

}  // namespace
