#include "containers/internal/HazardPointers.h"

namespace Net::System::detail {
namespace {

// Head of the pool; records are only ever pushed, so walking it is safe.
constinit std::atomic<HazardRecord*> gRecords{nullptr};

// The calling thread's record for its own operations. Plain data, so that
// it stays readable while the thread's other thread-locals are destroyed.
struct ThreadCache {
  HazardRecord* record = nullptr;
  bool busy = false;
  bool exited = false;
};
thread_local constinit ThreadCache tCache;

// Gives the thread's record back when the thread ends.
struct ThreadReleaser {
  ~ThreadReleaser() {
    if (tCache.record != nullptr && !tCache.busy) HazardPointers::Release(tCache.record);
    tCache.record = nullptr;
    tCache.exited = true;
  }
};

HazardRecord* ThreadRecord() {
  if (tCache.record == nullptr) {
    static thread_local ThreadReleaser releaser;
    (void)releaser;
    tCache.record = HazardPointers::Acquire();
  }
  return tCache.record;
}

}  // namespace

HazardRecord* HazardPointers::Acquire() {
  for (HazardRecord* r = gRecords.load(std::memory_order_acquire); r != nullptr; r = r->next) {
    bool expected = false;
    if (!r->active.load(std::memory_order_relaxed) &&
        r->active.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
      return r;
  }
  auto* record = new HazardRecord;
  record->active.store(true, std::memory_order_relaxed);
  HazardRecord* head = gRecords.load(std::memory_order_relaxed);
  do {
    record->next = head;
  } while (!gRecords.compare_exchange_weak(head, record, std::memory_order_release,
                                           std::memory_order_relaxed));
  return record;
}

void HazardPointers::Release(HazardRecord* record) noexcept {
  for (auto& slot : record->slots) slot.store(nullptr, std::memory_order_release);
  record->active.store(false, std::memory_order_release);
}

HazardPointers::Hold HazardPointers::Protection(const void* pointer) noexcept {
  Hold hold = Hold::None;
  for (HazardRecord* r = gRecords.load(std::memory_order_acquire); r != nullptr; r = r->next) {
    for (int i = 0; i < HazardRecord::kSlots; ++i) {
      if (r->slots[i].load(std::memory_order_seq_cst) != pointer) continue;
      if (i == HazardRecord::kRangeSlot) return Hold::Range;
      hold = Hold::Block;
    }
  }
  return hold;
}

HazardGuard::HazardGuard() {
  if (!tCache.busy && !tCache.exited) {
    record_ = ThreadRecord();
    tCache.busy = true;
    threadRecord_ = true;
  } else {
    record_ = HazardPointers::Acquire();
    threadRecord_ = false;
  }
}

HazardGuard::HazardGuard(OwnRecord) : record_(HazardPointers::Acquire()), threadRecord_(false) {}

void HazardGuard::Reset() noexcept {
  if (record_ == nullptr) return;
  if (threadRecord_) {
    for (auto& slot : record_->slots) slot.store(nullptr, std::memory_order_release);
    tCache.busy = false;
  } else {
    HazardPointers::Release(record_);
  }
  record_ = nullptr;
}

}  // namespace Net::System::detail
