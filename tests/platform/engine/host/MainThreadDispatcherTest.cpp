/*
 * Pins down how a dispatcher hands work to the thread that created it. Post queues a callback for
 * a later Pump, while Send returns after the callback has run, at once on the owner or through a
 * Pump when called from another thread. Tests with a sending worker therefore pump through
 * PumpUntil first and join the worker afterwards.
 */
#include "platform/engine/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/LogCapture.h"

namespace {

using VentorEngine::LogCapture;
using VentorEngine::LogType;
using VentorEngine::MainThreadDispatcher;

// Pumps on the owner thread until the condition holds or a deadline passes.
template <typename Condition>
bool PumpUntil(MainThreadDispatcher& dispatcher, Condition condition) {
  // A steady clock is used so that a change of the system time cannot stretch or cut the 10 s.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    dispatcher.Pump();
    std::this_thread::yield();
  }
  return true;
}

TEST(MainThreadDispatcherTest, PostedCallbacksRunOnlyWhenPumpedAndInOrder) {
  MainThreadDispatcher dispatcher;
  std::vector<int> order;
  dispatcher.Post([&] { order.push_back(1); });
  dispatcher.Post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(dispatcher.Pending(), 2);
  // Pump returns how many callbacks it ran: 2 here, then 0 once the queue is empty.
  EXPECT_EQ(dispatcher.Pump(), 2);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(dispatcher.Pump(), 0);
}

TEST(MainThreadDispatcherTest, CallbackPostedDuringPumpWaitsForTheNextPump) {
  MainThreadDispatcher dispatcher;
  int inner = 0;
  dispatcher.Post([&] { dispatcher.Post([&] { ++inner; }); });
  // Runs the outer callback, which queues the inner one. Leaving that for the next Pump keeps a
  // callback that posts itself again from holding the owner forever.
  dispatcher.Pump();
  EXPECT_EQ(inner, 0);
  dispatcher.Pump();
  EXPECT_EQ(inner, 1);
}

TEST(MainThreadDispatcherTest, SendOnTheOwnerThreadRunsAtOnce) {
  MainThreadDispatcher dispatcher;
  bool ran = false;
  // Queueing and waiting here would block the very thread that has to pump, so Send calls straight
  // through and leaves nothing pending.
  dispatcher.Send([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(dispatcher.Pending(), 0);
}

TEST(MainThreadDispatcherTest, SendFromAnotherThreadRunsOnTheOwnerAndWaits) {
  MainThreadDispatcher dispatcher;
  std::thread::id ranOn;
  // Atomic because the owner polls it while the worker runs. ranOn can be plain, as it is read
  // after the join.
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    dispatcher.Send([&] { ranOn = std::this_thread::get_id(); });
    returned = true;
  });
  EXPECT_TRUE(PumpUntil(dispatcher, [&] { return returned.load(); }));
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadDispatcherTest, SendFailureIsRaisedOnTheWaitingThread) {
  MainThreadDispatcher dispatcher;
  std::atomic<bool> caught{false};
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    try {
      // Thrown on the owner inside Pump, then raised again in the worker with its type and text
      // kept.
      dispatcher.Send([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error& e) {
      caught = std::string(e.what()) == "boom";
    }
    // Set after the handler, so the pumping ends whether Send threw or returned; caught tells
    // which.
    finished = true;
  });
  EXPECT_TRUE(PumpUntil(dispatcher, [&] { return finished.load(); }));
  worker.join();
  EXPECT_TRUE(caught);
}

TEST(MainThreadDispatcherTest, FailingPostedCallbackIsLoggedAndTheRestStillRun) {
  LogCapture capture;
  MainThreadDispatcher dispatcher;
  bool second = false;
  dispatcher.Post([] { throw std::runtime_error("posted failure"); });
  dispatcher.Post([&] { second = true; });
  // The callback that threw counts as run, hence 2.
  EXPECT_EQ(dispatcher.Pump(), 2);
  EXPECT_TRUE(second);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "posted failure"));
}

TEST(MainThreadDispatcherTest, PumpFromAnotherThreadIsRefused) {
  MainThreadDispatcher dispatcher;
  bool refused = false;
  // The dispatcher was made on the test's thread, so this one is not its owner.
  std::thread([&] {
    try {
      dispatcher.Pump();
    } catch (const std::exception&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
}

}  // namespace
