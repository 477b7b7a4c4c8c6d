// The framework's unbounded first-in first-out queue for any number of
// producer and consumer threads, used for every cross-thread hand-over (send
// queues, received buffers, main-thread work, remote calls, awaited replies).
//
// Items live in a chain of blocks of 32 slots. A producer reserves a slot
// with one atomic increment of the tail block's high mark and publishes the
// item with one flag store; a consumer claims the head block's oldest slot
// with one compare-exchange of its low mark. An item's position is fixed
// when its slot is reserved, so items leave in reservation order across all
// producers. Snapshot readers (TryPeek, ToArray, CopyTo, enumerators)
// register in a counter; while it is above zero consumers leave taken items
// in their slots, so a snapshot sees exactly the items present when it
// took its positions.
//
// Blocks the head has passed are freed as soon as no thread can still touch
// them (hazard pointers), so memory stays bounded however long the queue
// runs. A failed block allocation is retried; it never strands producers.
//
// Element types must move, default-construct and destroy without throwing:
// those are the only operations between a slot's reservation and its
// publication, and between a consumer's claim and its hand-over. The item
// passed to Enqueue is copied before any slot is reserved.
//
// Thread-safe: every operation may run on any number of threads at once and
// none takes a lock. The queue itself must outlive every operation and
// enumerator on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <iterator>
#include <new>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "containers/ThrowHelper.h"
#include "containers/internal/EnumeratorIterator.h"
#include "containers/internal/HazardPointers.h"
#include "containers/internal/SpinWait.h"
#include "containers/internal/UntypedArray.h"
#include "platform/runtime/DebugCheck.h"
#include "platform/runtime/Exceptions.h"

namespace Net::System {

template <typename T>
class QueueSafe {
  static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T> &&
                    std::is_nothrow_default_constructible_v<T> && std::is_nothrow_destructible_v<T>,
                "QueueSafe elements must move, default-construct and destroy without throwing");
  static_assert(std::is_copy_constructible_v<T>, "QueueSafe elements must be copyable");

 public:
  static constexpr std::int32_t SEGMENT_SIZE = 32;

  class Segment;
  class Enumerator;

 private:
  // Head and tail blocks with their marks, as they stood at one moment.
  struct Positions {
    Segment* head = nullptr;
    Segment* tail = nullptr;
    std::int32_t headLow = 0;
    std::int32_t tailHigh = -1;
  };

 public:
  // One empty block numbered 0, both head and tail.
  QueueSafe() {
    auto* first = NewSegment(0);
    m_head.store(first, std::memory_order_relaxed);
    m_tail.store(first, std::memory_order_relaxed);
    m_retiredFirst = first;
  }
  // The collection's items in order. A null collection is the null-argument
  // failure "collection".
  template <std::ranges::input_range R>
  explicit QueueSafe(const R* collection) {
    if (collection == nullptr)
      ThrowHelper::ThrowArgumentNullException(ExceptionArgument::collection);
    InitializeFromCollection(*collection);
  }
  template <std::ranges::input_range R>
  requires(!std::is_same_v<std::remove_cvref_t<R>, QueueSafe>) explicit QueueSafe(
      const R& collection) {
    InitializeFromCollection(collection);
  }
  QueueSafe(const QueueSafe&) = delete;
  QueueSafe& operator=(const QueueSafe&) = delete;
  // REQUIRES: no operation or enumerator is still running on the queue (the
  // enumerators are checked).
  ~QueueSafe() {
    NET_DCHECK(m_numSnapshotTakers.load() == 0);
    FreeChain();
  }

  // Appends the item; never fails and never waits on a lock.
  void Enqueue(const T& item) { Enqueue(T(item)); }
  void Enqueue(T&& item) {
    detail::SpinWait spin;
    detail::HazardGuard guard;
    for (;;) {
      Segment* tail = guard.Protect(0, m_tail);
      if (tail->TryAppend(item)) return;
      spin.SpinOnce();
    }
  }

  // Takes the oldest item: true and the item, or false and the default value
  // when the queue is empty.
  bool TryDequeue(T& result) {
    T taken{};
    bool movedHead = false;
    bool got = false;
    {
      detail::HazardGuard guard;
      while (!IsEmpty(guard)) {
        Segment* head = guard.Protect(0, m_head);
        if (head->TryRemove(taken, movedHead)) {
          got = true;
          break;
        }
      }
    }
    // Outside the guard: the caller's old value and retired blocks may run
    // destructors that use other queues.
    result = std::move(taken);
    // A consumer that finds the queue empty frees what was set aside, so an
    // idle queue gives its retired blocks back.
    if (movedHead || (!got && m_deferredCount.load(std::memory_order_relaxed) > 0)) Reclaim();
    return got;
  }

  // Reads the oldest item without taking it; false and the default value
  // when the queue is empty.
  bool TryPeek(T& result) const {
    SnapshotRegistration registration(*this);
    detail::HazardGuard guard;
    while (!IsEmpty(guard)) {
      Segment* head = guard.Protect(0, m_head);
      if (head->TryPeek(result)) return true;
    }
    result = T{};
    return false;
  }

  // Items present, reserved but unwritten slots included.
  std::int32_t Count() const {
    detail::HazardGuard guard;
    const Positions p = GetHeadTailPositions(guard);
    if (p.head == p.tail) return p.tailHigh - p.headLow + 1;
    const auto blocks = static_cast<std::uint32_t>(p.tail->m_index) -
                        static_cast<std::uint32_t>(p.head->m_index) - 1u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(SEGMENT_SIZE - p.headLow) +
                                     32u * blocks + static_cast<std::uint32_t>(p.tailHigh + 1));
  }

  // True when no item is present or reserved.
  bool IsEmpty() const {
    detail::HazardGuard guard;
    return IsEmpty(guard);
  }

  // A snapshot, oldest first.
  std::vector<T> ToArray() const { return ToList(); }
  void CopyTo(std::vector<T>& array, std::int32_t index) const { CopyInto(ToList(), array, index); }

  // The same into a boxed array of T or of objects (each item boxed); any
  // other array is the argument failure "Argument_InvalidArrayType".
  void CopyTo(const Rt::Object& array, std::int32_t index) const {
    detail::CheckUntypedNotNull(array);
    if (auto* typed = detail::UntypedTarget<T>(array)) return CopyTo(*typed, index);
    if (auto* objects = detail::UntypedTarget<Rt::Object>(array)) {
      std::vector<T> items = ToList();
      std::vector<Rt::Object> boxed;
      boxed.reserve(items.size());
      for (const T& item : items) boxed.push_back(Rt::detail::Box<T>(item));
      CopyInto(std::move(boxed), *objects, index);
      return;
    }
    detail::ThrowInvalidArrayType();
  }

  // Walks a snapshot taken at this call, oldest first.
  Enumerator GetEnumerator() const { return Enumerator(*this); }

  bool TryAdd(T item) {
    Enqueue(std::move(item));
    return true;
  }
  bool TryTake(T& item) { return TryDequeue(item); }

  // The queue has no lock object to offer.
  [[noreturn]] void SyncRoot() const {
    throw Rt::NotSupportedException("ConcurrentCollection_SyncRoot_NotSupported");
  }
  bool IsSynchronized() const noexcept { return false; }

  // Save and restore through an outside object serialiser: before saving,
  // the items are put into m_serializationArray; after restoring that
  // array, the queue is rebuilt from it and the array dropped.
  // REQUIRES (both): no other thread uses the queue.
  void OnSerializing() { m_serializationArray = ToArray(); }
  void OnDeserialized() {
    FreeChain();
    InitializeFromCollection(m_serializationArray);
    m_serializationArray.clear();
    m_serializationArray.shrink_to_fit();
  }
  std::vector<T> m_serializationArray;

  // Blocks allocated and not yet freed (for tests of reclamation).
  std::int64_t LiveSegmentCount() const noexcept {
    return m_liveSegments.load(std::memory_order_relaxed);
  }

  // One block of 32 slots.
  class Segment {
   public:
    Segment(std::int64_t index, QueueSafe* source) noexcept : m_index(index), m_source(source) {}

    Segment* Next() const noexcept { return m_next.load(std::memory_order_acquire); }
    std::int32_t Low() const noexcept { return std::min(m_low.load(), SEGMENT_SIZE); }
    std::int32_t High() const noexcept { return std::min(m_high.load(), SEGMENT_SIZE - 1); }
    bool IsEmpty() const noexcept { return Low() > High(); }

    // Reserves a slot and publishes the item into it (taking it from item);
    // false, with item untouched, when the block is full.
    bool TryAppend(T& item) noexcept {
      if (m_high.load() >= SEGMENT_SIZE - 1) return false;  // keeps m_high bounded
      const std::int32_t n = m_high.fetch_add(1) + 1;
      if (n > SEGMENT_SIZE - 1) return false;
      m_array[n] = std::move(item);
      m_state[n].store(true, std::memory_order_release);
      if (n == SEGMENT_SIZE - 1) Grow();
      return true;
    }

    // Claims the oldest slot and hands its item over. The consumer of the
    // last slot moves the queue's head (movedHead) before it reads the item,
    // so a failing copy can never strand the queue.
    bool TryRemove(T& result, bool& movedHead) {
      detail::SpinWait spin;
      std::int32_t low = Low();
      std::int32_t high = High();
      while (low <= high) {
        std::int32_t expected = low;
        if (m_low.compare_exchange_strong(expected, low + 1)) {
          detail::SpinWait wait;
          while (!m_state[low].load(std::memory_order_acquire)) wait.SpinOnce();
          if (low + 1 >= SEGMENT_SIZE) {
            detail::SpinWait linked;
            while (m_next.load(std::memory_order_acquire) == nullptr) linked.SpinOnce();
            m_source->m_head.store(m_next.load(std::memory_order_acquire));
            movedHead = true;
          }
          if (m_source->m_numSnapshotTakers.load() <= 0) {
            result = std::move(m_array[low]);
            m_array[low] = T{};
          } else {
            result = T(m_array[low]);  // a snapshot may still read the slot
          }
          return true;
        }
        spin.SpinOnce();
        low = Low();
        high = High();
      }
      return false;
    }

    // Reads the oldest slot without claiming it.
    bool TryPeek(T& result) const {
      result = T{};
      const std::int32_t low = Low();
      if (low > High()) return false;
      detail::SpinWait wait;
      while (!m_state[low].load(std::memory_order_acquire)) wait.SpinOnce();
      result = m_array[low];
      return true;
    }

    // Appends slots start to end of the block to list, each once written.
    void AddToList(std::vector<T>& list, std::int32_t start, std::int32_t end) const {
      for (std::int32_t i = start; i <= end; ++i) {
        detail::SpinWait wait;
        while (!m_state[i].load(std::memory_order_acquire)) wait.SpinOnce();
        list.push_back(m_array[i]);
      }
    }

    // Single-threaded filling while the queue is being made.
    void UnsafeAdd(T item) noexcept {
      const std::int32_t n = m_high.fetch_add(1, std::memory_order_relaxed) + 1;
      m_array[n] = std::move(item);
      m_state[n].store(true, std::memory_order_relaxed);
    }
    Segment* UnsafeGrow() {
      Segment* next = m_source->NewSegment(m_index + 1);
      m_next.store(next, std::memory_order_relaxed);
      return next;
    }

   private:
    friend class QueueSafe;

    // Links the next block and makes it the tail. Only the producer of slot
    // 31 runs this; everyone else fails on the full block until the tail
    // moves, so an allocation failure is waited out and retried.
    void Grow() noexcept {
      detail::SpinWait spin;
      Segment* next = nullptr;
      while ((next = m_source->TryNewSegment(m_index + 1)) == nullptr) spin.SpinOnce();
      m_next.store(next, std::memory_order_release);
      m_source->m_tail.store(next);
    }

    T m_array[SEGMENT_SIZE] = {};
    std::atomic<bool> m_state[SEGMENT_SIZE] = {};
    std::atomic<Segment*> m_next{nullptr};
    const std::int64_t m_index;
    // Producers and consumers hammer these two: keep them apart.
    alignas(64) std::atomic<std::int32_t> m_low{0};
    alignas(64) std::atomic<std::int32_t> m_high{-1};
    QueueSafe* const m_source;
  };

  // Walks the snapshot taken when it was made, oldest first, waiting for
  // each slot to be written. Releases its registration once: at the first
  // step that finds no further item, or when disposed (or destroyed).
  // Belongs to one thread at a time and must not outlive its queue.
  class Enumerator {
   public:
    Enumerator(Enumerator&& other) noexcept
        : queue_(other.queue_),
          guard_(std::move(other.guard_)),
          positions_(other.positions_),
          segment_(other.segment_),
          slot_(other.slot_),
          current_(std::move(other.current_)),
          registered_(std::exchange(other.registered_, false)) {}
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;
    Enumerator& operator=(Enumerator&&) = delete;
    ~Enumerator() { Dispose(); }

    bool MoveNext() {
      while (segment_ != nullptr) {
        const std::int32_t last =
            segment_ == positions_.tail ? positions_.tailHigh : SEGMENT_SIZE - 1;
        if (slot_ <= last) {
          detail::SpinWait wait;
          while (!segment_->m_state[slot_].load(std::memory_order_acquire)) wait.SpinOnce();
          current_ = segment_->m_array[slot_];
          ++slot_;
          return true;
        }
        segment_ = segment_ == positions_.tail ? nullptr : segment_->Next();
        slot_ = 0;
      }
      Dispose();
      return false;
    }
    // The default value before the first step; the last item after the end.
    const T& Current() const noexcept { return current_; }
    [[noreturn]] void Reset() {
      throw Rt::NotSupportedException("Specified method is not supported.");
    }
    void Dispose() noexcept {
      if (!registered_) return;
      registered_ = false;
      segment_ = nullptr;
      guard_.Reset();
      queue_->m_numSnapshotTakers.fetch_sub(1);
    }

   private:
    friend class QueueSafe;
    explicit Enumerator(const QueueSafe& queue)
        : queue_(&queue), guard_(detail::HazardGuard::OwnRecord{}) {
      queue.m_numSnapshotTakers.fetch_add(1);
      registered_ = true;
      positions_ = queue.GetHeadTailPositions(guard_, detail::HazardRecord::kRangeSlot);
      segment_ = positions_.head;
      slot_ = positions_.headLow;
    }

    const QueueSafe* queue_;
    detail::HazardGuard guard_;
    Positions positions_{};
    Segment* segment_ = nullptr;
    std::int32_t slot_ = 0;
    T current_{};
    bool registered_ = false;
  };

  // `for (const T& item : queue)` walks a snapshot like GetEnumerator().
  using iterator = detail::EnumeratorIterator<Enumerator, T>;
  iterator begin() const { return iterator(GetEnumerator()); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  // Copies a snapshot into the caller's array; nothing is copied on a
  // failure.
  template <typename E>
  static void CopyInto(std::vector<E> items, std::vector<E>& array, std::int32_t index) {
    if (index < 0) throw Rt::ArgumentOutOfRangeException("index");
    if (static_cast<std::int64_t>(array.size()) - index < static_cast<std::int64_t>(items.size()))
      throw Rt::ArgumentException(
          "Destination array was not long enough. Check the destination index, length, and the "
          "array's lower bounds.",
          "destinationArray");
    std::move(items.begin(), items.end(), array.begin() + index);
  }

  // Registers a snapshot reader for the lifetime of the object.
  class SnapshotRegistration {
   public:
    explicit SnapshotRegistration(const QueueSafe& queue) : queue_(queue) {
      queue_.m_numSnapshotTakers.fetch_add(1);
    }
    SnapshotRegistration(const SnapshotRegistration&) = delete;
    SnapshotRegistration& operator=(const SnapshotRegistration&) = delete;
    ~SnapshotRegistration() { queue_.m_numSnapshotTakers.fetch_sub(1); }

   private:
    const QueueSafe& queue_;
  };

  Segment* TryNewSegment(std::int64_t index) noexcept {
    auto* segment = new (std::nothrow) Segment(index, this);
    if (segment != nullptr) m_liveSegments.fetch_add(1, std::memory_order_relaxed);
    return segment;
  }
  Segment* NewSegment(std::int64_t index) {
    Segment* segment = TryNewSegment(index);
    if (segment == nullptr) throw std::bad_alloc();
    return segment;
  }
  void DeleteSegment(Segment* segment) noexcept {
    delete segment;
    m_liveSegments.fetch_sub(1, std::memory_order_relaxed);
  }

  bool IsEmpty(detail::HazardGuard& guard) const {
    Segment* head = guard.Protect(0, m_head);
    if (!head->IsEmpty()) return false;
    if (head->Next() == nullptr) return true;
    // The head block is used up and its last consumer is about to move the
    // head on.
    detail::SpinWait spin;
    while (head->IsEmpty()) {
      if (head->Next() == nullptr) return true;
      spin.SpinOnce();
      head = guard.Protect(0, m_head);
    }
    return false;
  }

  // Head, tail and their marks as they stood at one moment.
  // A snapshot that walks from the head holds it as a range (headSlot
  // kRangeSlot), so no block after it is freed under the walk.
  Positions GetHeadTailPositions(detail::HazardGuard& guard, int headSlot = 0) const {
    detail::SpinWait spin;
    Positions p;
    for (;;) {
      p.head = guard.Protect(headSlot, m_head);
      p.tail = guard.Protect(1, m_tail);
      p.headLow = p.head->Low();
      p.tailHigh = p.tail->High();
      if (p.head == m_head.load() && p.tail == m_tail.load() && p.headLow == p.head->Low() &&
          p.tailHigh == p.tail->High() && p.tail->m_index >= p.head->m_index)
        return p;
      spin.SpinOnce();
    }
  }

  std::vector<T> ToList() const {
    SnapshotRegistration registration(*this);
    detail::HazardGuard guard;
    const Positions p = GetHeadTailPositions(guard, detail::HazardRecord::kRangeSlot);
    std::vector<T> list;
    if (p.head == p.tail) {
      p.head->AddToList(list, p.headLow, p.tailHigh);
      return list;
    }
    p.head->AddToList(list, p.headLow, SEGMENT_SIZE - 1);
    for (Segment* s = p.head->Next(); s != p.tail; s = s->Next())
      s->AddToList(list, 0, SEGMENT_SIZE - 1);
    p.tail->AddToList(list, 0, p.tailHigh);
    return list;
  }

  // Frees the blocks the head and the tail have both passed. One reclaimer
  // at a time: a thread that finds another at work leaves a request that the
  // other one serves before it stops, so no retirement goes unseen.
  void Reclaim() noexcept {
    m_reclaimPending.store(true);
    for (;;) {
      if (m_reclaiming.test_and_set(std::memory_order_acquire)) return;
      while (m_reclaimPending.exchange(false)) ReclaimOnce();
      m_reclaiming.clear(std::memory_order_release);
      if (!m_reclaimPending.load()) return;
    }
  }

  // Oldest first, up to the first block a snapshot holds as a range; a
  // block that a thread holds on its own is set aside and freed by a later
  // pass. REQUIRES: the caller is the reclaimer.
  void ReclaimOnce() noexcept {
    NET_DCHECK(m_reclaiming.test(std::memory_order_relaxed));
    using Hold = detail::HazardPointers::Hold;
    // Set-aside blocks lie before every range a snapshot holds: only
    // threads holding them alone can touch them.
    std::size_t kept = 0;
    for (Segment* s : m_deferred) {
      if (detail::HazardPointers::Protection(s) == Hold::None)
        DeleteSegment(s);
      else
        m_deferred[kept++] = s;
    }
    m_deferred.resize(kept);
    Segment* head = m_head.load();
    Segment* tail = m_tail.load();
    Segment* s = m_retiredFirst;
    while (s != head && s != tail) {
      const Hold hold = detail::HazardPointers::Protection(s);
      if (hold == Hold::Range) break;
      Segment* next = s->Next();
      if (hold == Hold::None) {
        DeleteSegment(s);
      } else {
        try {
          m_deferred.push_back(s);
        } catch (...) {
          break;  // no room to set it aside: leave it in the chain for now
        }
      }
      s = next;
    }
    m_retiredFirst = s;
    m_deferredCount.store(static_cast<std::int32_t>(m_deferred.size()), std::memory_order_relaxed);
  }

  template <typename R>
  void InitializeFromCollection(const R& collection) {
    Segment* first = NewSegment(0);
    m_retiredFirst = first;
    m_head.store(first, std::memory_order_relaxed);
    Segment* local = first;
    try {
      std::int32_t index = 0;
      for (const auto& item : collection) {
        local->UnsafeAdd(T(item));
        if (++index >= SEGMENT_SIZE) {
          local = local->UnsafeGrow();
          index = 0;
        }
      }
    } catch (...) {
      // Leave an empty queue behind rather than a chain that is gone.
      m_tail.store(local, std::memory_order_relaxed);
      FreeChain();
      Segment* empty = TryNewSegment(0);
      m_retiredFirst = empty;
      m_head.store(empty, std::memory_order_relaxed);
      m_tail.store(empty, std::memory_order_relaxed);
      throw;
    }
    m_tail.store(local, std::memory_order_relaxed);
  }

  void FreeChain() noexcept {
    for (Segment* d : m_deferred) DeleteSegment(d);
    m_deferred.clear();
    m_deferredCount.store(0, std::memory_order_relaxed);
    Segment* s = m_retiredFirst;
    while (s != nullptr) {
      Segment* next = s->m_next.load(std::memory_order_relaxed);
      DeleteSegment(s);
      s = next;
    }
    m_retiredFirst = nullptr;
  }

  alignas(64) std::atomic<Segment*> m_head{nullptr};
  alignas(64) std::atomic<Segment*> m_tail{nullptr};
  alignas(64) mutable std::atomic<std::int32_t> m_numSnapshotTakers{0};
  // Oldest block not yet freed; only the reclaimer touches it.
  Segment* m_retiredFirst = nullptr;
  std::atomic_flag m_reclaiming = ATOMIC_FLAG_INIT;
  std::atomic<bool> m_reclaimPending{false};
  // Retired blocks set aside while a thread held them; only the reclaimer
  // touches the list.
  std::vector<Segment*> m_deferred;
  std::atomic<std::int32_t> m_deferredCount{0};
  std::atomic<std::int64_t> m_liveSegments{0};
};

}  // namespace Net::System
