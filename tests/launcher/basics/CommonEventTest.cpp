/*
 * Tests an event bus that keeps handlers in a list under each name and calls them in the order
 * they were added, and a manager that turns typed keys into such names. Removal takes a handler
 * and drops the first equal one, so the tests also pin down when two handlers count as equal. A
 * dispatch walks the live list, so handlers that add or remove entries change the walk they are
 * part of.
 */
#include "launcher/CommonEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/DataMgrBase.h"

namespace {

using Main::CommonEvent;
using Handler = Main::CommonEvent::OnActionHandler;

struct Recorder {
  std::vector<std::string> calls;
  void First(const Net::Rt::Object&) { calls.push_back("first"); }
  void Second(const Net::Rt::Object&) { calls.push_back("second"); }
};

// A plain function cannot capture, so it reaches the test's vector through this pointer, which
// must be set before FreeHandler is called.
std::vector<int>* g_free = nullptr;
void FreeHandler(const Net::Rt::Object& data) { g_free->push_back(data.As<int>()); }

TEST(CommonEventTest, DispatchCallsHandlersInOrderWithTheUserData) {
  CommonEvent bus;
  std::vector<std::string> seen;
  bus.AddEventListener(
      "e", [&](const Net::Rt::Object& d) { seen.push_back("a" + d.As<std::string>()); });
  bus.AddEventListener(
      "e", [&](const Net::Rt::Object& d) { seen.push_back("b" + d.As<std::string>()); });
  bus.AddEventListener("other", [&](const Net::Rt::Object&) { seen.push_back("other"); });
  bus.Dispatch("e", std::string("1"));
  bus.Dispatch("missing");
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"}));

  // A dispatch without data still hands over an object, one that is null.
  bool empty = false;
  bus.AddEventListener("none", [&](const Net::Rt::Object& d) { empty = d.IsNull(); });
  bus.Dispatch("none");
  EXPECT_TRUE(empty);
}

TEST(CommonEventTest, HandlersOfTheSameTargetAndFunctionAreEqual) {
  Recorder r, other;
  EXPECT_EQ(Handler::Bind(&r, &Recorder::First), Handler::Bind(&r, &Recorder::First));
  EXPECT_FALSE(Handler::Bind(&r, &Recorder::First) == Handler::Bind(&r, &Recorder::Second));
  EXPECT_FALSE(Handler::Bind(&r, &Recorder::First) == Handler::Bind(&other, &Recorder::First));
  EXPECT_EQ(Handler(&FreeHandler), Handler(&FreeHandler));
  // A captureless lambda is a plain function: equal to itself.
  auto plain = [](const Net::Rt::Object&) {};
  EXPECT_EQ(Handler(plain), Handler(plain));
  int state = 0;
  auto capturing = [&state](const Net::Rt::Object&) { ++state; };
  // A capturing lambda cannot be compared, so equality follows the handler made from it and its
  // copies. Whoever wants to remove one later must keep the handler, as self and victim are kept
  // below.
  const Handler made(capturing);
  const Handler copy = made;
  EXPECT_EQ(made, copy);
  EXPECT_FALSE(made == Handler(capturing));  // a new handler of a capturing lambda is another one
}

TEST(CommonEventTest, RemoveTakesOutTheFirstEqualEntryOnly) {
  CommonEvent bus;
  Recorder r;
  bus.AddEventListener("e", Handler::Bind(&r, &Recorder::First));
  bus.AddEventListener("e", Handler::Bind(&r, &Recorder::Second));
  bus.AddEventListener("e", Handler::Bind(&r, &Recorder::First));
  // Of First, Second, First the front entry goes, which leaves Second, First.
  bus.RemoveEventListener("e", Handler::Bind(&r, &Recorder::First));
  bus.RemoveEventListener("unknown", Handler::Bind(&r, &Recorder::First));
  bus.Dispatch("e");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"second", "first"}));

  std::vector<int> got;
  g_free = &got;
  bus.AddEventListener("f", &FreeHandler);
  // This handler is built anew; it matches because it holds the same function.
  bus.RemoveEventListener("f", Handler(&FreeHandler));
  bus.Dispatch("f", 3);
  EXPECT_TRUE(got.empty());
}

TEST(CommonEventTest, RemoveAllEmptiesTheListAndNothingIsCalled) {
  CommonEvent bus;
  int calls = 0;
  bus.AddEventListener("e", [&](const Net::Rt::Object&) { ++calls; });
  bus.RemoveEventListenerAll("e");
  bus.RemoveEventListenerAll("never-added");
  bus.Dispatch("e");
  EXPECT_EQ(calls, 0);
  // The name can be used again, and only the new handler counts.
  bus.AddEventListener("e", [&](const Net::Rt::Object&) { ++calls; });
  bus.Dispatch("e");
  EXPECT_EQ(calls, 1);
}

// The walk reads the next entry after each call.
TEST(CommonEventTest, WalkSeesChangesMadeDuringTheDispatch) {
  struct Case {
    const char* what;
    std::vector<std::string> expected;
  };
  // A handler added at the end during the dispatch runs in it.
  {
    CommonEvent bus;
    std::vector<std::string> seen;
    bus.AddEventListener("e", [&](const Net::Rt::Object&) {
      seen.push_back("a");
      // Added behind the entry now running, so the walk reaches it next.
      bus.AddEventListener("e", [&](const Net::Rt::Object&) { seen.push_back("late"); });
    });
    bus.Dispatch("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
  }
  // A handler that removes itself ends the walk: later ones wait for the
  // next dispatch.
  {
    CommonEvent bus;
    std::vector<std::string> seen;
    // Declared first so that the lambda can refer to it; it is read only when the handler runs,
    // after the assignment.
    Handler self;
    self = Handler([&](const Net::Rt::Object&) {
      seen.push_back("self");
      bus.RemoveEventListener("e", self);
    });
    bus.AddEventListener("e", [&](const Net::Rt::Object&) { seen.push_back("before"); });
    bus.AddEventListener("e", self);
    bus.AddEventListener("e", [&](const Net::Rt::Object&) { seen.push_back("after"); });
    bus.Dispatch("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "self"}));
    bus.Dispatch("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "self", "before", "after"}));
  }
  // Removing a later entry skips it; removing everything ends the walk.
  {
    CommonEvent bus;
    std::vector<std::string> seen;
    Handler victim([&](const Net::Rt::Object&) { seen.push_back("victim"); });
    bus.AddEventListener("e", [&](const Net::Rt::Object&) {
      seen.push_back("killer");
      // The victim is next in line, and is gone before the walk gets to it.
      bus.RemoveEventListener("e", victim);
    });
    bus.AddEventListener("e", victim);
    bus.AddEventListener("e", [&](const Net::Rt::Object&) {
      seen.push_back("clear");
      bus.RemoveEventListenerAll("e");
    });
    bus.AddEventListener("e", [&](const Net::Rt::Object&) { seen.push_back("never"); });
    bus.Dispatch("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"killer", "clear"}));
  }
}

TEST(CommonEventTest, NullHandlersAreSkipped) {
  CommonEvent bus;
  int calls = 0;
  // It must neither be called nor keep the walk from the handler after it.
  bus.AddEventListener("e", nullptr);
  bus.AddEventListener("e", [&](const Net::Rt::Object&) { ++calls; });
  bus.Dispatch("e");
  EXPECT_EQ(calls, 1);
}

enum class Color : std::uint32_t { Red = 0, Green = 1 };
// A value that is neither Red nor Green has no name here; KeyText then gives its number as text,
// so the value 9 becomes 9.
std::string_view EnumName(Color c) {
  return c == Color::Red ? "Red" : c == Color::Green ? "Green" : "";
}

struct Keyed {
  int id;
  std::string ToString() const { return "Keyed" + std::to_string(id); }
};

TEST(DataMgrBaseTest, KeysBecomeTextSoEqualTextsMeet) {
  EXPECT_EQ(Main::DataMgrBase<Color>::KeyText(Color::Green), "Green");
  EXPECT_EQ(Main::DataMgrBase<Color>::KeyText(static_cast<Color>(9)), "9");
  EXPECT_EQ(Main::DataMgrBase<std::string>::KeyText("k"), "k");
  EXPECT_EQ(Main::DataMgrBase<Keyed>::KeyText(Keyed{4}), "Keyed4");

  Main::DataMgrBase<Color> mgr;
  int calls = 0;
  mgr.AddEventListener(Color::Red, [&](const Net::Rt::Object&) { ++calls; });
  // The key Color::Red was stored as the text Red, so a dispatch by that text reaches the same
  // handler. With the typed dispatch that makes 2 calls, as Green has no handler.
  mgr.CommonEvent.Dispatch("Red");
  mgr.Dispatch(Color::Red, 1);
  mgr.Dispatch(Color::Green);
  EXPECT_EQ(calls, 2);
  mgr.RemoveEventListenerAll(Color::Red);
  mgr.Dispatch(Color::Red);
  EXPECT_EQ(calls, 2);
}

}  // namespace
