// Hazard pointers for the lock-free queue's blocks, which have no garbage
// collector to keep them alive. Before touching a block, a thread publishes
// its address in a slot of a hazard record and checks that the shared
// pointer it read still names it; a reclaimer frees a retired block only
// when no record holds it. A block in the range slot is held together with
// every block after it in its chain (a snapshot walks forward from it). Records are pooled
// process-wide and never freed: each thread keeps one for its operations, and a long-lived reader
// (a queue enumerator) takes one of its own. Thread-safe: any thread; a HazardGuard belongs to the
// thread that made it unless it was made with its own record, which may move between threads.
#pragma once

#include <atomic>
#include <cstdint>

namespace Net::System::detail {

struct HazardRecord {
  // Slots 0 and 1 hold one block each; kRangeSlot holds a block and the rest
  // of its chain.
  static constexpr int kRangeSlot = 2;
  static constexpr int kSlots = 3;
  std::atomic<const void*> slots[kSlots] = {};
  std::atomic<bool> active{false};
  HazardRecord* next = nullptr;  // set before the record is published
};

class HazardPointers {
 public:
  // A record of the pool that no one else holds (made when all are held).
  static HazardRecord* Acquire();
  // Clears the record's slots and gives it back to the pool.
  static void Release(HazardRecord* record) noexcept;
  enum class Hold { None, Block, Range };
  // How the records hold the address: not at all, as one block, or as the
  // start of a range (which wins).
  static Hold Protection(const void* pointer) noexcept;
};

class HazardGuard {
 public:
  struct OwnRecord {};
  // Uses the calling thread's record, or a pooled one when that is in use.
  HazardGuard();
  // Always takes a record of its own, so the guard may outlive the
  // operation and move between threads.
  explicit HazardGuard(OwnRecord);
  HazardGuard(HazardGuard&& other) noexcept
      : record_(other.record_), threadRecord_(other.threadRecord_) {
    other.record_ = nullptr;
  }
  HazardGuard(const HazardGuard&) = delete;
  HazardGuard& operator=(const HazardGuard&) = delete;
  HazardGuard& operator=(HazardGuard&&) = delete;
  ~HazardGuard() { Reset(); }

  // Reads source and publishes what it read in the slot, until a re-read
  // confirms it; the result stays safe to use while the slot holds it.
  template <typename P>
  P* Protect(int slot, const std::atomic<P*>& source) noexcept {
    P* p = source.load(std::memory_order_acquire);
    for (;;) {
      record_->slots[slot].store(p, std::memory_order_seq_cst);
      P* q = source.load(std::memory_order_seq_cst);
      if (q == p) return p;
      p = q;
    }
  }

  // Gives up all protection and the record.
  void Reset() noexcept;

 private:
  HazardRecord* record_;
  bool threadRecord_;
};

}  // namespace Net::System::detail
