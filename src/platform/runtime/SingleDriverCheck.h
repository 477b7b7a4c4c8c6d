// The debug check of an entry that one thread at a time may drive (a
// scheduler's pass, a pump): each driving call holds a Scope for its
// duration, and a Scope opened while another thread holds one fails a
// NET_DCHECK. The same thread may open nested scopes (a pass that calls a
// pass). Which thread drives may change between calls. Where checks are
// compiled out a Scope does nothing.
//
// Thread safe.
#pragma once

#include <atomic>
#include <thread>

#include "platform/runtime/DebugCheck.h"

namespace Net::Rt {

class SingleDriverCheck {
 public:
  class Scope {
   public:
    explicit Scope(SingleDriverCheck& check, CheckSite where = CheckSite()) : check_(check) {
      if constexpr (kDebugChecks) check_.Enter(where);
    }
    ~Scope() {
      if constexpr (kDebugChecks) check_.Leave();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SingleDriverCheck& check_;
  };

  SingleDriverCheck() = default;
  SingleDriverCheck(const SingleDriverCheck&) = delete;
  SingleDriverCheck& operator=(const SingleDriverCheck&) = delete;

 private:
  void Enter(CheckSite where) {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id expected;
    if (!driver_.compare_exchange_strong(expected, self, std::memory_order_acquire) &&
        expected != self)
      DebugCheckFailed("one thread at a time drives this", where);
    ++depth_;  // only the driver touches it
  }
  void Leave() {
    if (--depth_ == 0) driver_.store(std::thread::id(), std::memory_order_release);
  }

  std::atomic<std::thread::id> driver_{};
  int depth_ = 0;
};

}  // namespace Net::Rt
