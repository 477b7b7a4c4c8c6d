// The lock object a container hands out as SyncRoot: a re-entrant mutex made
// on first use with a compare-and-set, so concurrent first readers all get
// the same one (a losing thread's object is dropped). Moving hands the
// object to the new owner.
// Thread-safe: Get may be called from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Net::System::detail {

class LazySyncRoot {
 public:
  LazySyncRoot() = default;
  // A copy gets a lock of its own.
  LazySyncRoot(const LazySyncRoot&) noexcept {}
  LazySyncRoot& operator=(const LazySyncRoot&) noexcept { return *this; }
  LazySyncRoot(LazySyncRoot&& other) noexcept : root_(other.root_.exchange(nullptr)) {}
  LazySyncRoot& operator=(LazySyncRoot&&) noexcept { return *this; }
  ~LazySyncRoot() { delete root_.load(); }

  std::recursive_mutex& Get() const {
    std::recursive_mutex* root = root_.load(std::memory_order_acquire);
    if (root != nullptr) return *root;
    auto made = std::make_unique<std::recursive_mutex>();
    std::recursive_mutex* expected = nullptr;
    if (root_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
      return *made.release();
    return *expected;
  }

 private:
  mutable std::atomic<std::recursive_mutex*> root_{nullptr};
};

}  // namespace Net::System::detail
