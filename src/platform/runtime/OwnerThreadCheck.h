// The debug check of a type that belongs to one thread (main thread only,
// one owner thread): a member of such an object remembers the thread that
// made it, and the object's entries call Check, which fails a NET_DCHECK on
// any other thread. Rebind hands the object to the calling thread (a pooled
// object taken again, a start-up that moves to the main thread). Costs
// nothing but its id where checks are compiled out.
//
// Check and CalledOnOwnerThread may be called from any thread; Rebind only
// where the object changes hands.
#pragma once

#include <atomic>
#include <thread>

#include "platform/runtime/DebugCheck.h"

namespace Net::Rt {

class OwnerThreadCheck {
 public:
  OwnerThreadCheck() : owner_(std::this_thread::get_id()) {}
  OwnerThreadCheck(const OwnerThreadCheck&) : OwnerThreadCheck() {}
  OwnerThreadCheck& operator=(const OwnerThreadCheck&) { return *this; }

  bool CalledOnOwnerThread() const { return owner_.load() == std::this_thread::get_id(); }
  void Check(CheckSite where = CheckSite()) const {
    if constexpr (kDebugChecks) {
      if (!CalledOnOwnerThread()) DebugCheckFailed("called on the object's owner thread", where);
    }
  }
  void Rebind() { owner_ = std::this_thread::get_id(); }

 private:
  std::atomic<std::thread::id> owner_;
};

}  // namespace Net::Rt
