/*
 * Checks the list whose own methods take a lock, first from one thread and then against a second
 * one started with std::async. Bounded waits on the futures tell a call that finished from one
 * still blocked on the lock.
 */
#include "containers/FastListSafe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::System::FastList;
using Net::System::FastListSafe;

TEST(FastListSafeTest, LockedOperationsKeepTheBaseBehaviour) {
  FastListSafe<std::string> list;
  for (const char* s : {"a", "b", "c"}) list.Add(s);
  list.RemoveAt(0);
  EXPECT_EQ(list.ToArray(), (std::vector<std::string>{"c", "b"}));
  // Index 5 with two items left is ignored here, while RemoveRange(1, 5) below throws.
  list.RemoveAt(5);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemLocked(1), "b");
  EXPECT_EQ(list.ItemLocked(9), "");
  EXPECT_FALSE(list.GetRemoveRange(2, 1).has_value());
  EXPECT_THROW(list.RemoveRange(1, 5), Net::Rt::ArgumentException);
}

TEST(FastListSafeTest, ForEachMayReenterTheLock) {
  FastListSafe<int> list;
  list.Add(1);
  list.Add(2);
  try {
    list.ForEach([&](const int&) { list.Add(3); });  // does not block
    FAIL();
  } catch (const Net::Rt::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "InvalidOperation_EnumFailedVersion");
  }
  // The lock is free again for another thread.
  auto other = std::async(std::launch::async, [&] { list.Add(4); });
  // Ready within the limit means ForEach gave the lock back although it ended in an exception.
  ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  other.get();
  EXPECT_EQ(list.Count(), 4);
}

TEST(FastListSafeTest, CallsThroughTheBaseTakeNoLock) {
  FastListSafe<int> list;
  std::unique_lock hold(list.SyncRoot());
  // Another thread holds the lock: a base call still runs, a locked call waits.
  auto viaBase = std::async(std::launch::async, [&] { static_cast<FastList<int>&>(list).Add(1); });
  ASSERT_EQ(viaBase.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  viaBase.get();
  auto locked = std::async(std::launch::async, [&] { list.Add(2); });
  // Being slow to start also gives a timeout, so a busy machine cannot fail this line. The Add can
  // finish only after hold.unlock().
  EXPECT_EQ(locked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  hold.unlock();
  ASSERT_EQ(locked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
