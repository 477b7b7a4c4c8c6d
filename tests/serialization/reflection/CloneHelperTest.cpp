/*
 * Checks the three ways CloneHelper copies an object: DeepCopy rebuilds nested objects from their
 * described fields, Copy shares every reference, and Instance writes the object out and reads a
 * new one back. The NET_TYPE blocks describe the test types to the runtime, and Source and
 * MakeAssembly fill objects with values unlike the constructors' own, so a copied field can be
 * told from an untouched one. The Instance tests use a fixture, because the serialiser's type
 * table must be set up first and a static switch that makes construction fail must be cleared
 * around each test.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/NDebug.h"
#include "core/math/Vector3.h"
#include "core/stream/BufferPool.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/CloneHelper.h"
#include "serialization/NetConvertBinary.h"

namespace Tests {

class Node {
 public:
  virtual ~Node() = default;
  // Zero in a new node, so a node that was created but not filled can be told from a copied one.
  int value = 0;
  std::shared_ptr<Node> next;
};

// One field for each rule of copying: plain values, an engine object, nested objects in a vector
// and in a list, and three pointers that differ in what the constructor gives them and in their
// marks.
class Holder {
 public:
  virtual ~Holder() = default;
  int number = 0;
  std::string text;
  Net::Vector3 position;
  std::shared_ptr<VentorEngine::Sprite> sprite;
  std::vector<std::shared_ptr<Node>> nodes;
  Net::Rt::List<std::shared_ptr<Node>> nodeList;
  std::vector<int> numbers;
  std::shared_ptr<Node> made = std::make_shared<Node>();     // the constructor provides one
  std::shared_ptr<Node> absent;                              // it does not
  std::shared_ptr<Node> skipped = std::make_shared<Node>();  // not serialised

 private:
  // Lets the type description below take the address of the private field; without it the NET_TYPE
  // block would not compile.
  NET_TYPE_FRIEND(Tests::Holder);
  int secret_ = 0;

 public:
  int secret() const { return secret_; }
  void secret(int v) { secret_ = v; }
};

}  // namespace Tests

NET_TYPE(Tests::Node, "Tests.Node") {
  b.Class().Field("value", &Tests::Node::value).Field("next", &Tests::Node::next);
}

// A mark applies to the field named just before it: the platform mark belongs to skipped and
// NonPublic to secret_. Putting a new field between a field and its mark moves the mark to the new
// one.
NET_TYPE(Tests::Holder, "Tests.Holder") {
  b.Class()
      .Field("number", &Tests::Holder::number)
      .Field("text", &Tests::Holder::text)
      .Field("position", &Tests::Holder::position)
      .Field("sprite", &Tests::Holder::sprite)
      .Field("nodes", &Tests::Holder::nodes)
      .Field("nodeList", &Tests::Holder::nodeList)
      .Field("numbers", &Tests::Holder::numbers)
      .Field("made", &Tests::Holder::made)
      .Field("absent", &Tests::Holder::absent)
      .Field("skipped", &Tests::Holder::skipped)
      .Mark(Net::CloneHelper::PlatformNonSerializedMark)
      .Field("secret_", &Tests::Holder::secret_)
      .NonPublic();
}

namespace {

using Net::CloneHelper;
using Tests::Holder;
using Tests::Node;
namespace Rt = Net::Rt;

std::shared_ptr<Node> MakeNode(int value) {
  auto n = std::make_shared<Node>();
  n->value = value;
  return n;
}

// Every pointer is set here, also absent, which a new Holder leaves null, and skipped gets a value
// that DeepCopy must not carry over.
std::shared_ptr<Holder> Source() {
  auto h = std::make_shared<Holder>();
  h->number = 7;
  h->text = "seven";
  h->position = Net::Vector3(1, 2, 3);
  h->sprite = VentorEngine::Sprite::Create("icon");
  // The null sits between two nodes, so a copy that dropped it would show in the size and in the
  // position of node 3.
  h->nodes = {MakeNode(1), nullptr, MakeNode(3)};
  h->nodeList = {MakeNode(10), nullptr};
  h->numbers = {4, 5};
  h->made->value = 42;
  h->absent = MakeNode(99);
  h->skipped->value = 5;
  h->secret(11);
  return h;
}

// The result depends on what a newly constructed Holder already has. DeepCopy fills the object
// behind made, but leaves absent null although the source holds a node of value 99 there, so this
// copy is not complete by design of the expectations below.
TEST(CloneHelperTest, DeepCopySharesEngineObjectsAndRebuildsTheRest) {
  const auto source = Source();
  const auto copy = CloneHelper::DeepCopy<std::shared_ptr<Holder>>(Rt::Object(source));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, source);
  EXPECT_EQ(copy->number, 7);
  EXPECT_EQ(copy->text, "seven");
  EXPECT_TRUE(copy->position.Equals(Net::Vector3(1, 2, 3)));
  EXPECT_EQ(copy->secret(), 11);            // non-public fields too
  EXPECT_EQ(copy->sprite, source->sprite);  // shared, never duplicated
  EXPECT_EQ(copy->numbers, source->numbers);

  ASSERT_EQ(copy->nodes.size(), 3u);
  EXPECT_NE(copy->nodes[0], source->nodes[0]);
  EXPECT_EQ(copy->nodes[0]->value, 1);
  EXPECT_EQ(copy->nodes[1], nullptr);  // an absent slot stays absent
  EXPECT_EQ(copy->nodes[2]->value, 3);

  ASSERT_EQ(copy->nodeList.Count(), 2);
  EXPECT_NE(copy->nodeList[0], source->nodeList[0]);
  EXPECT_EQ(copy->nodeList[0]->value, 10);
  // Must be fatal, as the next check follows the pointer. A list differs here from the vector
  // above, where the null slot stayed null.
  ASSERT_NE(copy->nodeList[1], nullptr);  // an absent item becomes a new, unfilled one
  EXPECT_EQ(copy->nodeList[1]->value, 0);

  EXPECT_NE(copy->made, source->made);  // filled in place
  EXPECT_EQ(copy->made->value, 42);
  EXPECT_EQ(copy->absent, nullptr);    // the constructor made none
  EXPECT_EQ(copy->skipped->value, 0);  // left as constructed
  // Each Holder constructs its own skipped node; neither the pointer nor the 5 that Source stored
  // in it is taken over.
  EXPECT_NE(copy->skipped, source->skipped);
}

TEST(CloneHelperTest, DeepCopyOfAValueAndOfAnAbsentTarget) {
  // Without a type argument the result is an Object holding the run-time type of the source, and
  // As takes the value out.
  const Rt::Object v = CloneHelper::DeepCopy(Rt::Object(Net::Vector3(4, 5, 6)));
  EXPECT_TRUE(v.As<Net::Vector3>().Equals(Net::Vector3(4, 5, 6)));
  EXPECT_THROW(CloneHelper::DeepCopy(Rt::Object()), Rt::NullReferenceException);
  EXPECT_THROW(CloneHelper::DeepCopy<std::shared_ptr<Holder>>(Rt::Object()),
               Rt::NullReferenceException);
  // Asked for as another type: the result is not that type.
  EXPECT_THROW(CloneHelper::DeepCopy<Net::Vector3>(Rt::Object(MakeNode(1))),
               Rt::InvalidCastException);
}

// The counterpart of the deep copy: the new Holder points at the source's own nodes, so a later
// change to one shows in both. Even absent and the marked skipped are taken over here.
TEST(CloneHelperTest, CopySharesEveryReference) {
  const auto source = Source();
  const auto copy = CloneHelper::Copy<std::shared_ptr<Holder>>(Rt::Object(source));
  ASSERT_NE(copy, source);
  EXPECT_EQ(copy->made, source->made);
  EXPECT_EQ(copy->absent, source->absent);
  EXPECT_EQ(copy->skipped, source->skipped);
  EXPECT_EQ(copy->nodes[0], source->nodes[0]);
  EXPECT_EQ(copy->sprite, source->sprite);
  EXPECT_EQ(copy->secret(), 11);
  EXPECT_THROW(CloneHelper::Copy<std::shared_ptr<Holder>>(Rt::Object()),
               Rt::NullReferenceException);
}

// Both checks depend on the engine types' descriptions naming their base: a Sprite held in an
// Object must also be accepted when asked for as a pointer to the base type.
TEST(CloneHelperTest, EngineTypesDescribeTheirBaseChain) {
  const Rt::Type* base = Rt::TypeOf<VentorEngine::Object>();
  EXPECT_EQ(base->FullName(), "VentorEngine.Object");
  EXPECT_TRUE(Rt::TypeOf<VentorEngine::Sprite>()->IsSubclassOf(base));
  EXPECT_TRUE(
      Rt::Object(VentorEngine::Sprite::Create()).Is<std::shared_ptr<VentorEngine::Object>>());
}

// ---- Instance: a round trip through the reflection serialiser ------------

}  // namespace

namespace Tests {

struct Part {
  virtual ~Part() = default;
  int id = 0;
  std::string name;
};

// Construction can be made to fail, to show a failed read reaching the caller.
struct Fragile {
  // Shared by all instances, so it must be set only after the source's own Fragile is built, and
  // cleared before the next test builds one.
  static inline bool failConstruction = false;
  Fragile() {
    if (failConstruction) throw std::runtime_error("no more fragile objects");
  }
  virtual ~Fragile() = default;
  int id = 0;
};

// Can point to itself, which makes an object graph that has no end when followed.
struct Loop {
  virtual ~Loop() = default;
  std::shared_ptr<Loop> next;
};

struct Assembly {
  virtual ~Assembly() = default;
  int count = 0;
  std::string title;
  Net::Vector3 at;
  std::shared_ptr<Part> main;
  Net::Rt::List<std::shared_ptr<Part>> parts;
  int dropped = 0;                             // framework's not-serialised mark
  std::shared_ptr<VentorEngine::Sprite> icon;  // engine objects are never values
  std::shared_ptr<Fragile> fragile;

 private:
  NET_TYPE_FRIEND(Tests::Assembly);
  int hidden_ = 0;  // non-public: the serialiser does not carry it

 public:
  void hidden(int v) { hidden_ = v; }
  int hidden() const { return hidden_; }
};

}  // namespace Tests

NET_TYPE(Tests::Part, "Tests.Part") {
  b.Class().Field("id", &Tests::Part::id).Field("name", &Tests::Part::name);
}

NET_TYPE(Tests::Fragile, "Tests.Fragile") { b.Class().Field("id", &Tests::Fragile::id); }

NET_TYPE(Tests::Loop, "Tests.Loop") { b.Class().Field("next", &Tests::Loop::next); }

// As in Holder's description, NonSerialized applies to dropped and NonPublic to hidden_, the
// fields right before them.
NET_TYPE(Tests::Assembly, "Tests.Assembly") {
  b.Class()
      .Field("count", &Tests::Assembly::count)
      .Field("title", &Tests::Assembly::title)
      .Field("at", &Tests::Assembly::at)
      .Field("main", &Tests::Assembly::main)
      .Field("parts", &Tests::Assembly::parts)
      .Field("dropped", &Tests::Assembly::dropped)
      .Mark("NonSerialized")
      .Field("icon", &Tests::Assembly::icon)
      .Field("fragile", &Tests::Assembly::fragile)
      .Field("hidden_", &Tests::Assembly::hidden_)
      .NonPublic();
}

namespace {

using Tests::Assembly;
using Tests::Part;

std::shared_ptr<Part> MakePart(int id, std::string name) {
  auto p = std::make_shared<Part>();
  p->id = id;
  p->name = std::move(name);
  return p;
}

// Fields the serialiser leaves out are set as well, so their zero or null in the copy proves the
// omission. Only fragile stays null; the failure test adds it itself.
std::shared_ptr<Assembly> MakeAssembly() {
  auto a = std::make_shared<Assembly>();
  a->count = 3;
  a->title = "crate";
  a->at = Net::Vector3(1, 2, 3);
  a->main = MakePart(1, "lid");
  a->parts = {MakePart(2, "side"), nullptr, MakePart(3, "")};
  a->dropped = 9;
  a->icon = VentorEngine::Sprite::Create("crate");
  a->hidden(4);
  return a;
}

// Records the pool's leak line while alive.
class LeakWatch {
 public:
  LeakWatch() : sink_([this](const std::string& line) { lines_.push_back(line); }) {
    Net::System::BufferPool::Log(true);
    Net::Event::NDebug::AddLogErrorHandle(sink_);
  }
  // The sink captures this object and must be gone from the log before the object is.
  ~LeakWatch() { Net::Event::NDebug::RemoveLogErrorHandle(sink_); }
  // Searches for the pool's own wording. If that message is changed, this text has to change with
  // it, or a leak would no longer be noticed.
  bool Leaked() const {
    for (const auto& line : lines_)
      if (line.find("片段内存泄漏") != std::string::npos) return true;
    return false;
  }
  // Every error line heard while alive, not just leak lines, so a test can also see that the
  // serialiser reported something.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  Net::Event::NDebug::LogAction sink_;
};

class CloneInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Net::Serialize::NetConvertBinary::Init();
    // Cleared before as well as after the test, so a test that ends early cannot make another
    // one's construction fail.
    Tests::Fragile::failConstruction = false;
  }
  void TearDown() override { Tests::Fragile::failConstruction = false; }
};

TEST_F(CloneInstanceTest, CopiesWhatTheSerialiserCarries) {
  // Created before the copying starts, because only lines logged during its life are seen.
  LeakWatch watch;
  const auto source = MakeAssembly();
  const auto copy = CloneHelper::Instance<std::shared_ptr<Assembly>>(Rt::Object(source));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, source);
  EXPECT_EQ(copy->count, 3);
  EXPECT_EQ(copy->title, "crate");
  EXPECT_TRUE(copy->at.Equals(Net::Vector3(1, 2, 3)));
  ASSERT_NE(copy->main, nullptr);
  EXPECT_NE(copy->main, source->main);  // nested objects are new
  EXPECT_EQ(copy->main->name, "lid");
  ASSERT_EQ(copy->parts.Count(), 3);
  EXPECT_EQ(copy->parts[0]->name, "side");
  // Instance keeps a null list item null, where DeepCopy puts a new node in its place.
  EXPECT_EQ(copy->parts[1], nullptr);
  EXPECT_EQ(copy->parts[2]->id, 3);
  // Not carried: marked, engine-object and non-public fields.
  EXPECT_EQ(copy->dropped, 0);
  EXPECT_EQ(copy->icon, nullptr);
  EXPECT_EQ(copy->hidden(), 0);
  EXPECT_FALSE(watch.Leaked());

  // A value type comes back as a value of its run-time type.
  const Rt::Object v = CloneHelper::Instance(Rt::Object(Net::Vector3(4, 5, 6)));
  EXPECT_TRUE(v.As<Net::Vector3>().Equals(Net::Vector3(4, 5, 6)));
}

TEST_F(CloneInstanceTest, FailuresReachTheCallerAndTheSegmentGoesBack) {
  LeakWatch watch;
  EXPECT_THROW(CloneHelper::Instance(Rt::Object()), Rt::NullReferenceException);
  EXPECT_THROW(CloneHelper::Instance<Net::Vector3>(Rt::Object(MakePart(1, "x"))),
               Rt::InvalidCastException);

  // A cycle cannot be written whole: no half copy is handed out.
  auto loop = std::make_shared<Tests::Loop>();
  // The writer follows next back to the same object again and again, so it has to give up with an
  // exception.
  loop->next = loop;
  EXPECT_THROW(CloneHelper::Instance(Rt::Object(loop)), Rt::InvalidOperationException);
  // Breaks the cycle; otherwise the pointer would keep its own object alive for good.
  loop->next.reset();
  EXPECT_FALSE(watch.Lines().empty());  // the serialiser logged why

  // The read constructs a new object, and that can fail.
  auto source = MakeAssembly();
  source->fragile = std::make_shared<Tests::Fragile>();
  source->fragile->id = 1;
  // Set after the source's Fragile exists. The writing still succeeds, and the failure comes when
  // the read constructs the copy's Fragile.
  Tests::Fragile::failConstruction = true;
  // The constructor's own exception type arrives, not wrapped in one of the runtime's.
  EXPECT_THROW(CloneHelper::Instance(Rt::Object(source)), std::runtime_error);
  // Checked after all the failures above, so the segment must have gone back to the pool also when
  // the read threw halfway.
  EXPECT_FALSE(watch.Leaked());
}

}  // namespace
