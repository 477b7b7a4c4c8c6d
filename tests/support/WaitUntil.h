// Test helper: repeats a step (a pass, a pump, a short sleep) until a
// condition holds or ten seconds pass, so no test waits on a fixed sleep.
#pragma once

#include <chrono>
#include <thread>

namespace Net::Test {

template <typename Condition, typename Step>
bool WaitUntil(Condition done, Step step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace Net::Test
