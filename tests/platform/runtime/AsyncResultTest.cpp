#include "platform/runtime/AsyncResult.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Net::Rt::AsyncResult;

TEST(AsyncResultTest, CompletesOnceAndWaitsWithADeadline) {
  AsyncResult<bool> result;
  EXPECT_FALSE(result.IsCompleted());
  EXPECT_FALSE(result.Wait(std::chrono::milliseconds(10)).has_value());
  std::thread worker([&] { EXPECT_TRUE(result.SetResult(true)); });
  EXPECT_EQ(result.Wait(std::chrono::seconds(10)), std::optional<bool>(true));
  worker.join();
  EXPECT_FALSE(result.SetResult(false));
  EXPECT_EQ(result.Wait(std::chrono::milliseconds(0)), std::optional<bool>(true));
}

TEST(AsyncResultTest, ContinuationsRunOnceWhetherAddedBeforeOrAfter) {
  AsyncResult<int> result;
  std::vector<int> seen;
  result.Then([&](const int& v) { seen.push_back(v); });
  result.SetResult(7);
  result.SetResult(8);
  result.Then([&](const int& v) { seen.push_back(v + 1); });
  EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

}  // namespace
