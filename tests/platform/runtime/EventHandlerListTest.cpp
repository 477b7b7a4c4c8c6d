#include "platform/runtime/Event.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
