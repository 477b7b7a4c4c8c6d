/*
 * Covers the two kinds of ObjectTemplate and the registry that one of them needs. A template
 * parsed from JSON holds type names and is instantiated against a ScriptRegistry; a template made
 * from a builder function fills a GameObject in the current World. In both, components are woken
 * only after the whole object stands, so a failure on the way wakes nothing. The recorder scripts
 * share one static list, which a test must clear before it instantiates.
 */
#include "platform/engine/ObjectTemplate.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptComponent.h"
#include "platform/engine/ScriptRegistry.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using VentorEngine::ObjectTemplate;
using VentorEngine::ScriptObject;
using VentorEngine::ScriptRegistry;

// Registry factories take no arguments, so a script cannot be handed a journal; a function-local
// static gives all Recorder types one list to write to.
std::vector<std::string>& Woken() {
  static std::vector<std::string> woken;
  return woken;
}

// Each name yields a distinct type. The argument has to be an array with static storage such as
// kFirst, since a string literal is not allowed as a template argument.
template <const char* Name>
class Recorder : public ScriptObject {
 public:
  void Awake() override { Woken().push_back(Name); }
  static std::unique_ptr<ScriptObject> Make() { return std::make_unique<Recorder>(); }
};
constexpr char kFirst[] = "Game.First";
constexpr char kSecond[] = "Game.Second";

TEST(ScriptRegistryTest, RegistersEachNameOnce) {
  ScriptRegistry registry;
  EXPECT_TRUE(registry.RegisterType(kFirst, &Recorder<kFirst>::Make));
  EXPECT_FALSE(registry.RegisterType(kFirst, &Recorder<kSecond>::Make));
  EXPECT_FALSE(registry.RegisterType("", &Recorder<kSecond>::Make));
  // A refused registration does not reserve the name, which is why kSecond can still be registered
  // on the next line.
  EXPECT_FALSE(registry.RegisterType(kSecond, nullptr));
  EXPECT_TRUE(registry.RegisterType(kSecond, &Recorder<kSecond>::Make));
  EXPECT_EQ(registry.TypeNames(), (std::vector<std::string>{kFirst, kSecond}));
  EXPECT_NE(registry.CreateInstance(kFirst), nullptr);
  EXPECT_EQ(registry.CreateInstance("Game.Missing"), nullptr);
}

TEST(ObjectTemplateTest, InstantiatesTypesInOrderThenWakesThem) {
  ScriptRegistry registry;
  registry.RegisterType(kFirst, &Recorder<kFirst>::Make);
  registry.RegisterType(kSecond, &Recorder<kSecond>::Make);
  VentorEngine::AssetBundleBuilder b;
  // Second is listed before First, the reverse of registration, so the result shows that order
  // comes from the template.
  b.Add("gameentry.prefab",
        std::string_view(R"({"name":"GameEntry","components":["Game.Second","Game.First"]})"));
  auto bundle = VentorEngine::AssetBundle::Parse(b.Build());
  const auto t = ObjectTemplate::FromAsset(*bundle->LoadAsset("gameentry.prefab"));
  EXPECT_EQ(t.Name(), "GameEntry");

  Woken().clear();
  auto instance = t.Instantiate(registry);
  EXPECT_EQ(instance.name(), "GameEntry");
  ASSERT_EQ(instance.ComponentCount(), 2u);
  EXPECT_EQ(instance.ComponentType(0), kSecond);
  EXPECT_EQ(Woken(), (std::vector<std::string>{kSecond, kFirst}));
}

TEST(ObjectTemplateTest, UnknownTypeWakesNothing) {
  ScriptRegistry registry;
  registry.RegisterType(kFirst, &Recorder<kFirst>::Make);
  // The known type comes first: if scripts were woken as they were created, Game.First would
  // already be in the list when Game.Nope fails.
  const auto t = ObjectTemplate::Parse(R"({"name":"E","components":["Game.First","Game.Nope"]})");
  Woken().clear();
  EXPECT_THROW(t.Instantiate(registry), Net::Rt::KeyNotFoundException);
  EXPECT_TRUE(Woken().empty());
}

TEST(ObjectTemplateTest, MalformedTemplatesAreRejected) {
  const char* cases[] = {
      "",
      "not json",
      "[]",
      R"({"components":[]})",                       // no name
      R"({"name":"E"})",                            // no components
      R"({"name":3,"components":[]})",              // name not text
      R"({"name":"E","components":"Game.First"})",  // components not a list
      R"({"name":"E","components":[7]})",           // component not a type name
      R"({"name":"E","components":[""]})",          // empty type name
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ObjectTemplate::Parse(text), Net::Rt::FormatException);
  }
  // An empty list is valid; the rows above fail for a missing or wrongly typed part, not for
  // having no components.
  EXPECT_NO_THROW(ObjectTemplate::Parse(R"({"name":"E","components":[]})"));
}

TEST(ObjectTemplateTest, TemplatesPastTheInputLimitsAreRejected) {
  Net::Rt::InputLimits limits;
  limits.MaxElements = 2;
  // The lowered limit holds while this object lives, so it has to be a named variable that spans
  // both parses.
  const Net::Rt::InputLimits::Scope lowered(limits);
  EXPECT_NO_THROW(ObjectTemplate::Parse(R"({"name":"E","components":["A","B"]})"));
  EXPECT_THROW(ObjectTemplate::Parse(R"({"name":"E","components":["A","B","C"]})"),
               Net::Rt::FormatException);
}

// Notes at Awake how many components its object carries by then.
class Part : public VentorEngine::ScriptComponent {
 public:
  // The journal is borrowed, not owned, and must outlive the component.
  explicit Part(std::vector<std::string>* journal) : journal_(journal) {}

 protected:
  void Awake() override {
    journal_->push_back(gameObject()->name + " sees " +
                        std::to_string(gameObject()->GetComponents().size()));
  }

 private:
  std::vector<std::string>* journal_;
};

TEST(ObjectTemplateTest, ABuiltTemplateIsMadeInTheCurrentWorldAndWakesOnceWhole) {
  std::vector<std::string> journal;
  const ObjectTemplate player("Player", [&](VentorEngine::GameObject& root) {
    // The first part would report 2 components if it woke on being added. It reports 3, the
    // transform and both parts, because waking waits for the builder to finish.
    root.AddComponent<Part>(&journal);
    root.AddComponent<Part>(&journal);
    auto hand = VentorEngine::GameObject::Create("Hand");
    hand->transform()->SetParent(root.transform().get());
    hand->AddComponent<Part>(&journal);
  });
  VentorEngine::World a;
  // Constructed last, so b is current by default; the scope below makes a current only for its
  // block.
  VentorEngine::World b;
  std::shared_ptr<VentorEngine::GameObject> copy;
  {
    VentorEngine::World::Scope scope(a);
    copy = player.Instantiate();
  }
  EXPECT_EQ(copy->world(), &a);
  EXPECT_TRUE(b.Objects().empty());
  EXPECT_EQ(copy->name, "Player");
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->transform()->childCount(), 1);
  // transform + two parts on the root, transform + one part on the child
  EXPECT_EQ(journal, (std::vector<std::string>{"Player sees 3", "Player sees 3", "Hand sees 2"}));
  EXPECT_EQ(player.Instantiate()->world(), &b);  // b, the latest world, is current
}

TEST(ObjectTemplateTest, AFailingBuilderLeavesNothingAndTextTemplatesNeedAHost) {
  const ObjectTemplate broken("Broken", [](VentorEngine::GameObject& root) {
    // The child is created and attached before the throw, so cleaning up has to reach it as well
    // as the root.
    VentorEngine::GameObject::Create("Child")->transform()->SetParent(root.transform().get());
    throw std::runtime_error("no parts");
  });
  EXPECT_THROW(ObjectTemplate("Empty", nullptr), Net::Rt::ArgumentNullException);
  {
    VentorEngine::World world;
    EXPECT_THROW(broken.Instantiate(), std::runtime_error);
    // Emptiness is checked after one step, so leftovers may be dropped during that step.
    world.Step();
    EXPECT_TRUE(world.Objects().empty());
    const auto parsed = ObjectTemplate::Parse(R"({"name":"E","components":[]})");
    // A parsed template holds only type names, so without a registry there is nothing to create
    // them from.
    EXPECT_THROW(parsed.Instantiate(), Net::Rt::InvalidOperationException);
  }
  // The world ended with the block above. The exception differs from the builder's own, which
  // shows that the world is checked before the builder runs.
  EXPECT_THROW(broken.Instantiate(), Net::Rt::InvalidOperationException);  // no world
}

}  // namespace
