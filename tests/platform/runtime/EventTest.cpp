/*
 * Exercises an event that calls its handlers in the order they were added; the handlers append to
 * a log or bump a counter, so exact sequences can be compared. A handler leaves either by the
 * token Add returned or by naming the same target and function. The dispatch tests pin that a
 * running call keeps the handlers it started with and that an exception ends it.
 */
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Net::Rt::Event;

// Plain can capture nothing, so it finds the log through this pointer, which must be set before an
// event calls it.
std::vector<std::string>* gLog = nullptr;
void Plain(int v) { gLog->push_back("plain" + std::to_string(v)); }

struct Listener {
  std::vector<std::string>* log;
  std::string id;
  void On(int v) { log->push_back(id + std::to_string(v)); }
  void Other(int v) { log->push_back(id + "other" + std::to_string(v)); }
};

TEST(EventTest, HandlersRunInOrderAndLeaveByToken) {
  Event<int> e;
  std::vector<std::string> log;
  const auto first = e.Add([&](int v) { log.push_back("a" + std::to_string(v)); });
  e.Add([&](int v) { log.push_back("b" + std::to_string(v)); });
  e(1);
  EXPECT_TRUE(e.Remove(first));
  EXPECT_FALSE(e.Remove(first));
  e(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_EQ(e.Count(), 1);
}

TEST(EventTest, RemovingTheSameTargetAndFunction) {
  Event<int> e;
  std::vector<std::string> log;
  gLog = &log;
  Listener x{&log, "x"}, y{&log, "y"};
  e.Add(&x, &Listener::On);
  e.Add(&y, &Listener::On);
  e.Add(&x, &Listener::Other);
  e.Add(&Plain);
  // Another target, or another function of the same target, is not a match.
  EXPECT_FALSE(e.Remove(&x, &Listener::On) && e.Remove(&x, &Listener::On));
  EXPECT_TRUE(e.Remove(&Plain));
  e(5);
  EXPECT_EQ(log, (std::vector<std::string>{"y5", "xother5"}));
  EXPECT_FALSE(e.Remove(&Plain));
}

TEST(EventTest, TheLastOfTwoEqualListingsGoesFirst) {
  Event<int> e;
  std::vector<std::string> log;
  Listener x{&log, "x"};
  e.Add(&x, &Listener::On);
  e.Add([&](int) { log.push_back("mid"); });
  e.Add(&x, &Listener::On);
  e.Remove(&x, &Listener::On);
  e(1);
  // Of On, mid, On the second On goes, leaving x1 before mid; dropping the first would give mid,
  // x1.
  EXPECT_EQ(log, (std::vector<std::string>{"x1", "mid"}));
}

TEST(EventTest, ChangesDuringDispatchApplyToTheNextOne) {
  Event<> e;
  int a = 0, b = 0, added = 0;
  // Declared ahead of the handler that captures it by reference; it is filled in by the second
  // Add, before any dispatch reads it.
  Event<>::Token tb = 0;
  e.Add([&] {
    ++a;
    e.Remove(tb);             // b still runs in this dispatch
    e.Add([&] { ++added; });  // runs from the next dispatch on
  });
  tb = e.Add([&] { ++b; });
  e();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(added, 0);
  e();
  EXPECT_EQ(b, 1);
  // The second call adds one more counting handler, but that one waits too, so added is 1 and not
  // 2.
  EXPECT_EQ(added, 1);
}

TEST(EventTest, AHandlerFailureStopsTheDispatch) {
  Event<> e;
  int after = 0;
  e.Add([] { throw std::runtime_error("boom"); });
  e.Add([&] { ++after; });
  EXPECT_THROW(e(), std::runtime_error);
  EXPECT_EQ(after, 0);
}

}  // namespace
