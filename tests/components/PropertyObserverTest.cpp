/*
 * Checks that an observed value calls back only when a write really changes it, and that the
 * automatic variant does the same by passing its work to an inner observer, its binding. The
 * callbacks append to a list or raise a counter, which is then compared with the writes made.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/PropertyObserver.h"
#include "components/PropertyObserverAuto.h"

namespace {

using Net::Common::PropertyObserver;
using Net::Common::PropertyObserverAuto;

TEST(PropertyObserverTest, CallsBackOncePerChange) {
  std::vector<int> heard;
  PropertyObserver<int> hp(10, [&](int v) { heard.push_back(v); });
  hp.Value(20);
  hp.Value(20);
  hp.SetValue(30, false);  // stored, not told
  // The silent write already stored 30, so this one is no change and is not heard. The write of 10
  // after it is a change again.
  hp.Value(30);
  hp.Value(10);
  EXPECT_EQ(heard, (std::vector<int>{20, 10}));
  EXPECT_EQ(hp.Value(), 10);
  int plain = hp;
  EXPECT_EQ(plain, 10);
  EXPECT_EQ(hp.ToString(), "10");
}

TEST(PropertyObserverTest, EmptyValuesAndNaNsCountAsEqual) {
  int calls = 0;
  PropertyObserver<std::shared_ptr<int>> target(nullptr, [&](std::shared_ptr<int>) { ++calls; });
  target.Value(nullptr);
  EXPECT_EQ(calls, 0);
  // Going from null to an object is the first call. The next object holds the same number, but
  // pointers are compared and not what they point to.
  target.Value(std::make_shared<int>(1));
  target.Value(std::make_shared<int>(1));  // another object: a change
  EXPECT_EQ(calls, 2);

  PropertyObserver<float> speed(NAN, [&](float) { ++calls; });
  // NaN is unequal to itself under ==, so a plain comparison would call back here.
  speed.Value(NAN);
  EXPECT_EQ(calls, 2);
}

TEST(PropertyObserverTest, EqualsHoldsForAnotherObserverOfAnEqualValue) {
  PropertyObserver<std::string> a(std::string("x"));
  PropertyObserver<std::string> b = std::string("x");  // the conversion from T: no callback
  PropertyObserver<std::string> c(std::string("y"));
  PropertyObserverAuto<std::string> automatic(std::string("x"));
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(c));
  // The two directions differ, so Equals is not symmetric between the plain and the automatic
  // kind.
  EXPECT_FALSE(a.Equals(automatic));  // not a plain observer
  EXPECT_TRUE(automatic.Equals(a));   // forwarded to its binding
  EXPECT_TRUE(PropertyObserver<std::string>().Equals(PropertyObserver<std::string>()));
  EXPECT_FALSE(b.OnValueChanged());
}

TEST(PropertyObserverAutoTest, ForwardsEveryMemberToItsBinding) {
  std::vector<int> heard;
  PropertyObserverAuto<int> level(1, [&](int v) { heard.push_back(v); });
  ASSERT_TRUE(level.binding);
  level.Value(2);
  level.Value(2);
  level.binding->SetValue(3);  // the binding is the one value
  EXPECT_EQ(level.GetValue(), 3);
  // Removing the callback here removes it for the binding too, so 4 is stored but does not reach
  // the list.
  level.OnValueChanged(nullptr);
  level.Value(4);
  EXPECT_EQ(heard, (std::vector<int>{2, 3}));
  EXPECT_EQ(static_cast<int>(level), 4);
  EXPECT_EQ(level.ToString(), "4");
  // Built without arguments, the automatic kind has no inner observer to forward to.
  EXPECT_FALSE(PropertyObserverAuto<int>().binding);
}

}  // namespace
