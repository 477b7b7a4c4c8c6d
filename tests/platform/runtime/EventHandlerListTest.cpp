#include "platform/runtime/Event.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/InstanceCounter.h"

namespace {

TEST(EventTest, InvokesInOrderAndRemovesByToken) {
  Net::Rt::Event<std::string> event;
  std::vector<std::string> seen;
  const auto a = event.Add([&](std::string s) { seen.push_back("a" + s); });
  const auto b = event.Add([&](std::string s) { seen.push_back("b" + s); });
  EXPECT_EQ(event.Add(nullptr), 0u);  // an empty handler is not listed
  event.Invoke("1");
  EXPECT_TRUE(event.Remove(a));
  EXPECT_FALSE(event.Remove(a));
  event.Invoke("2");
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_TRUE(event.Remove(b));
  EXPECT_EQ(event.Count(), 0);
}

TEST(EventTest, HandlerAddedDuringInvokeRunsFromTheNextOne) {
  Net::Rt::Event<> event;
  int late = 0;
  event.Add([&] { event.Add([&] { ++late; }); });
  event.Invoke();
  EXPECT_EQ(late, 0);
  event.Invoke();
  EXPECT_EQ(late, 1);
}

struct Capture {
  Net::Test::InstanceCounter<Capture> counter;
};

TEST(EventTest, AHandlerLeavesWithWhatItCaptured) {
  Net::Test::InstanceCounter<Capture>::Reset();
  {
    Net::Rt::Event<> event;
    const auto token = event.Add([c = Capture()] { (void)c; });
    event.Add([c = Capture()] { (void)c; });
    event.Invoke();  // dispatch snapshots are released afterwards
    EXPECT_EQ(Net::Test::InstanceCounter<Capture>::Alive(), 2);
    EXPECT_TRUE(event.Remove(token));
    EXPECT_EQ(Net::Test::InstanceCounter<Capture>::Alive(), 1);
  }
  EXPECT_TRUE(Net::Test::InstanceCounter<Capture>::Balanced());
}

}  // namespace
