// Test helper: counts the objects of a test type as they are made and
// destroyed, so a test can check that everything made was released (no
// leak) and nothing was destroyed twice. A type counts itself by holding an
// InstanceCounter<Tag> member (or base); each Tag has its own counts.
// Counting is atomic, so objects may live on any thread.
#pragma once

#include <atomic>

#include <gtest/gtest.h>

namespace Net::Test {

template <typename Tag>
class InstanceCounter {
 public:
  InstanceCounter() noexcept { made_.fetch_add(1); }
  InstanceCounter(const InstanceCounter&) noexcept : InstanceCounter() {}
  InstanceCounter(InstanceCounter&&) noexcept : InstanceCounter() {}
  InstanceCounter& operator=(const InstanceCounter&) noexcept = default;
  InstanceCounter& operator=(InstanceCounter&&) noexcept = default;
  ~InstanceCounter() { destroyed_.fetch_add(1); }

  static long Made() { return made_.load(); }
  static long Destroyed() { return destroyed_.load(); }
  static long Alive() { return Made() - Destroyed(); }
  static void Reset() {
    made_.store(0);
    destroyed_.store(0);
  }
  // Passes when every object made since the last Reset is gone again.
  static ::testing::AssertionResult Balanced() {
    if (Alive() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Made() << " made but " << Destroyed() << " destroyed";
  }

 private:
  static inline std::atomic<long> made_{0};
  static inline std::atomic<long> destroyed_{0};
};

}  // namespace Net::Test
