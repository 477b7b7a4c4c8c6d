/*
 * Checks that object ids count up from 0 in order of first sight, and that a flag holder copies
 * its value. References are told apart by identity and boxed numbers by value. The id checks share
 * one generator, so each expected number depends on the calls before it.
 */
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "core/math/ObjectIDGenerator.h"
#include "core/stream/VolatileBool.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace Tests {

struct Counted {
  virtual ~Counted() = default;
  int value = 0;
};

}  // namespace Tests

NET_TYPE(Tests::Counted, "Tests.Counted") { b.Class().Field("value", &Tests::Counted::value); }

namespace {

namespace Rt = Net::Rt;

std::shared_ptr<Tests::Counted> MakeNode(int value) {
  auto n = std::make_shared<Tests::Counted>();
  n->value = value;
  return n;
}

TEST(ObjectIDGeneratorTest, NumbersObjectsInOrderAndNeverReuses) {
  Net::System::ObjectIDGenerator ids;
  const Rt::Object first(MakeNode(1));
  const Rt::Object second(MakeNode(1));  // equal content, another object
  EXPECT_EQ(ids.GetId(first), 0);
  EXPECT_EQ(ids.GetId(second), 1);
  EXPECT_EQ(ids.GetId(first), 0);
  std::int64_t removed = -1;
  // Removal hands back the old id through the second argument; a repeated removal returns false.
  EXPECT_TRUE(ids.TryRemove(first, removed));
  EXPECT_EQ(removed, 0);
  EXPECT_FALSE(ids.TryRemove(first, removed));
  // The removed object is treated as new and gets 2, because id 0 is not given out again.
  EXPECT_EQ(ids.GetId(first), 2);
  // Values are keyed by their own equality.
  EXPECT_EQ(ids.GetId(Rt::Object(5)), 3);
  EXPECT_EQ(ids.GetId(Rt::Object(5)), 3);
  // A null object fails on insertion, after the counter moved on.
  EXPECT_THROW(ids.GetId(Rt::Object()), Rt::NullReferenceException);  // the map's null-key failure
  // The failed null call used up id 4, so this object gets 5.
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
