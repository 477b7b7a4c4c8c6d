// The debug checks of written contracts: a failed NET_DCHECK, a call off an
// object's owner thread and a second thread driving a single-driver entry
// each stop the process with a line naming the check. Skipped where the
// build compiles the checks out (Release).
#include <gtest/gtest.h>

#include <thread>

#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/OwnerThreadCheck.h"
#include "platform/runtime/SingleDriverCheck.h"

namespace {

using Net::Rt::OwnerThreadCheck;
using Net::Rt::SingleDriverCheck;

class DebugCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Net::Rt::kDebugChecks) GTEST_SKIP() << "debug checks are compiled out in this build";
    // The checked calls run on threads of their own: re-run the test in the
    // child instead of forking a process that has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// Runs the function on a thread of its own and waits for it.
template <typename F>
void OnOtherThread(F function) {
  std::thread(function).join();
}

TEST_F(DebugCheckTest, AFailedCheckNamesItsConditionAndStops) {
  const int answer = 41;
  NET_DCHECK(answer == 41);
  EXPECT_DEATH(NET_DCHECK(answer == 42), "NET_DCHECK failed: answer == 42\n  at .*DebugCheckTest");
}

TEST_F(DebugCheckTest, OwnerThreadCheckStopsACallFromAnotherThread) {
  OwnerThreadCheck owner;
  owner.Check();
  EXPECT_TRUE(owner.CalledOnOwnerThread());
  EXPECT_DEATH(OnOtherThread([&] { owner.Check(); }),
               "NET_DCHECK failed: called on the object's owner thread");
}

TEST_F(DebugCheckTest, RebindHandsTheObjectToTheCallingThread) {
  OwnerThreadCheck owner;
  OnOtherThread([&] {
    owner.Rebind();
    owner.Check();
  });
  EXPECT_FALSE(owner.CalledOnOwnerThread());
  EXPECT_DEATH(owner.Check(), "called on the object's owner thread");
}

TEST_F(DebugCheckTest, SingleDriverCheckStopsASecondDriverButNotANestedPass) {
  SingleDriverCheck driver;
  {
    const SingleDriverCheck::Scope pass(driver);
    const SingleDriverCheck::Scope nested(driver);  // a pass that calls a pass
  }
  // Another thread may drive once the first has left.
  OnOtherThread([&] { const SingleDriverCheck::Scope pass(driver); });
  EXPECT_DEATH(
      {
        const SingleDriverCheck::Scope pass(driver);
        OnOtherThread([&] { const SingleDriverCheck::Scope second(driver); });
      },
      "NET_DCHECK failed: one thread at a time drives this");
}

}  // namespace
