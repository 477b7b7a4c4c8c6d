#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CloneHelper.h"
#include "core/ObjectIDGenerator.h"
#include "core/Vector3.h"
#include "core/VolatileBool.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/Exceptions.h"

namespace Tests {

class Node {
 public:
  virtual ~Node() = default;
  int value = 0;
  std::shared_ptr<Node> next;
};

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

std::shared_ptr<Holder> Source() {
  auto h = std::make_shared<Holder>();
  h->number = 7;
  h->text = "seven";
  h->position = Net::Vector3(1, 2, 3);
  h->sprite = VentorEngine::Sprite::Create("icon");
  h->nodes = {MakeNode(1), nullptr, MakeNode(3)};
  h->nodeList = {MakeNode(10), nullptr};
  h->numbers = {4, 5};
  h->made->value = 42;
  h->absent = MakeNode(99);
  h->skipped->value = 5;
  h->secret(11);
  return h;
}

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
  ASSERT_NE(copy->nodeList[1], nullptr);  // an absent item becomes a new, unfilled one
  EXPECT_EQ(copy->nodeList[1]->value, 0);

  EXPECT_NE(copy->made, source->made);  // filled in place
  EXPECT_EQ(copy->made->value, 42);
  EXPECT_EQ(copy->absent, nullptr);    // the constructor made none
  EXPECT_EQ(copy->skipped->value, 0);  // left as constructed
  EXPECT_NE(copy->skipped, source->skipped);
}

TEST(CloneHelperTest, DeepCopyOfAValueAndOfAnAbsentTarget) {
  const Rt::Object v = CloneHelper::DeepCopy(Rt::Object(Net::Vector3(4, 5, 6)));
  EXPECT_TRUE(v.As<Net::Vector3>().Equals(Net::Vector3(4, 5, 6)));
  EXPECT_THROW(CloneHelper::DeepCopy(Rt::Object()), Rt::NullReferenceException);
  EXPECT_THROW(CloneHelper::DeepCopy<std::shared_ptr<Holder>>(Rt::Object()),
               Rt::NullReferenceException);
  // Asked for as another type: the result is not that type.
  EXPECT_THROW(CloneHelper::DeepCopy<Net::Vector3>(Rt::Object(MakeNode(1))),
               Rt::InvalidCastException);
}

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

TEST(CloneHelperTest, EngineTypesDescribeTheirBaseChain) {
  const Rt::Type* base = Rt::TypeOf<VentorEngine::Object>();
  EXPECT_EQ(base->FullName(), "VentorEngine.Object");
  EXPECT_TRUE(Rt::TypeOf<VentorEngine::Sprite>()->IsSubclassOf(base));
  EXPECT_TRUE(
      Rt::Object(VentorEngine::Sprite::Create()).Is<std::shared_ptr<VentorEngine::Object>>());
}

TEST(ObjectIDGeneratorTest, NumbersObjectsInOrderAndNeverReuses) {
  Net::System::ObjectIDGenerator ids;
  const Rt::Object first(MakeNode(1));
  const Rt::Object second(MakeNode(1));  // equal content, another object
  EXPECT_EQ(ids.GetId(first), 0);
  EXPECT_EQ(ids.GetId(second), 1);
  EXPECT_EQ(ids.GetId(first), 0);
  std::int64_t removed = -1;
  EXPECT_TRUE(ids.TryRemove(first, removed));
  EXPECT_EQ(removed, 0);
  EXPECT_FALSE(ids.TryRemove(first, removed));
  EXPECT_EQ(ids.GetId(first), 2);
  // Values are keyed by their own equality.
  EXPECT_EQ(ids.GetId(Rt::Object(5)), 3);
  EXPECT_EQ(ids.GetId(Rt::Object(5)), 3);
  // A null object fails on insertion, after the counter moved on.
  EXPECT_THROW(ids.GetId(Rt::Object()), Rt::NullReferenceException);  // the map's null-key failure
  EXPECT_EQ(ids.GetId(Rt::Object(6)), 5);
}

TEST(VolatileBoolTest, CopiesTheFlag) {
  const Net::System::VolatileBool on(true);
  Net::System::VolatileBool copy = on;
  EXPECT_TRUE(copy.m_value.load());
  copy = Net::System::VolatileBool(false);
  EXPECT_FALSE(copy.m_value.load());
  EXPECT_FALSE(Net::System::VolatileBool().m_value.load());
}

}  // namespace
