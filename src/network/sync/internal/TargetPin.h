// Keeps the target of the record being checked alive for the records after
// it: a check walks the records of one target one after another, and each
// would otherwise lock and release the same weak handle. CheckSyncVar opens
// a pin on its thread; a record whose target is the pinned one uses the
// pointer it had the last time, any other locks its target and pins it.
//
// Per thread: a pin belongs to the thread that made it, for one check.
#pragma once

#include <memory>

namespace Net::Share::detail {

class TargetPin {
 public:
  // Becomes the calling thread's pin until destruction.
  TargetPin() : previous_(current_) { current_ = this; }
  ~TargetPin() { current_ = previous_; }
  TargetPin(const TargetPin&) = delete;
  TargetPin& operator=(const TargetPin&) = delete;

  // The thread's pin, or null outside a check.
  static TargetPin* Current() { return current_; }

  // `target` names the pinned object (the pin keeps it alive).
  template <typename T>
  bool Holds(const std::weak_ptr<T>& target) const {
    return pinned_ && !pinned_.owner_before(target) && !target.owner_before(pinned_);
  }
  void Pin(std::shared_ptr<void> target) { pinned_ = std::move(target); }

 private:
  static inline thread_local TargetPin* current_ = nullptr;
  std::shared_ptr<void> pinned_;
  TargetPin* previous_;
};

}  // namespace Net::Share::detail
