#include "core/stream/BufferPool.h"

#include <atomic>
#include <bit>
#include <mutex>
#include <vector>

#include "containers/GStack.h"
#include "core/log/NDebug.h"
#include "core/timing/ThreadManager.h"
#include "platform/runtime/Exceptions.h"

namespace Net::System {

const std::array<std::int32_t, BufferPool::kClassCount> BufferPool::TABLE = {
    256,       512,       1024,      2048,      4096,      8192,      16384,     32768,
    65536,     98304,     131072,    196608,    262144,    393216,    524288,    786432,
    1048576,   1572864,   2097152,   3145728,   4194304,   6291456,   8388608,   12582912,
    16777216,  25165824,  33554432,  50331648,  67108864,  100663296, 134217728, 201326592,
    268435456, 402653184, 536870912, 805306368, 1073741824};

namespace {

// Classes up to 1 MiB have a cache on each thread that uses them.
constexpr int kCachedClasses = 17;
// Per class a cache keeps at most 256 KiB and 16 segments, and at least one.
constexpr int kMaxCached = 16;
constexpr int CacheBound(int index) {
  const std::int32_t bound = 262144 / BufferPool::TABLE[index];
  return bound < 1 ? 1 : bound > kMaxCached ? kMaxCached : static_cast<int>(bound);
}

// One thread's idle segments of the small classes, touched by that thread
// only. The sweep cannot reach into it; it counts its runs in
// Pool::sweeps, and the owner applies the runs it missed to its own
// segments before each Take and Push and before it hands them back.
struct ThreadCache {
  std::array<std::array<SegmentPtr, kMaxCached>, kCachedClasses> slots;
  // Written by the owner only; IdleCount reads them from other threads.
  std::array<std::atomic<int>, kCachedClasses> count{};
  std::uint64_t sweepsSeen = 0;
};

struct Pool {
  std::atomic<std::int32_t> size{65536};
  std::atomic<bool> log{false};
  std::array<GStack<SegmentPtr>, BufferPool::kClassCount> STACKS;
  // A leaf lock: nothing under it takes another lock or calls out.
  std::mutex SyncRoot;
  // Runs of the sweep so far; changed under SyncRoot.
  std::atomic<std::uint64_t> sweeps{0};
  // Every live thread cache, under SyncRoot.
  std::vector<ThreadCache*> caches;
};

void PushHook(Segment& segment) noexcept;
void LostHook(Segment& segment) noexcept;

Pool& MakePool() {
  auto* pool = new Pool;
  Segment::SetPoolHooks({&PushHook, &LostHook});
  return *pool;
}

// Never destroyed: segments come back from every thread until the end.
[[gnu::always_inline]] inline Pool& Shared() {
  static Pool& pool = MakePool();
  // The sweep is registered once the pool exists; it runs on a pool thread
  // and comes back into the pool.
  static const bool swept = [] {
    System::ThreadManager::Invoke(
        "BufferPool", 5.0f, [] { return BufferPool::Sweep(); }, true);
    return true;
  }();
  (void)swept;
  return pool;
}

// The smallest class that holds size, or -1 above the largest: powers of
// two up to 64 KiB, then 1.5 x 2^k and 2^(k+1) in turn.
int ClassOf(std::int32_t size) {
  if (size <= 256) return 0;
  if (size > BufferPool::TABLE.back()) return -1;
  // Smallest k with 2^k >= size.
  const int k = 32 - std::countl_zero(static_cast<std::uint32_t>(size - 1));
  if (k <= 16) return k - 8;
  const auto half = std::uint32_t{3} << (k - 2);  // 1.5 x 2^(k-1)
  return static_cast<std::uint32_t>(size) <= half ? 2 * (k - 17) + 9 : 2 * (k - 16) + 8;
}

void PushHook(Segment& segment) noexcept {
  try {
    BufferPool::Push(segment);
  } catch (...) {
    // Dispose and the handle's release cannot fail; a segment that cannot be
    // kept is freed with its last handle.
  }
}

void LostHook(Segment&) noexcept {
  if (!BufferPool::Log()) return;
  try {
    Net::Event::NDebug::LogError("片段内存泄漏!请检查代码正确Push内存池!");
  } catch (...) {
    // A segment is being released here: nothing may escape.
  }
}

// The sweep's step for one idle segment.
void SweepOne(const SegmentPtr& segment) {
  if (!segment) return;
  if (segment->referenceCount == 0) segment->Close();
  segment->referenceCount = 0;
}

// Applies to a cache the sweeps it has not seen yet; two runs close every
// idle segment, so more are the same as two.
[[gnu::noinline]] void CatchUp(ThreadCache& cache, std::uint64_t sweeps) {
  const std::uint64_t missed = sweeps - cache.sweepsSeen;
  cache.sweepsSeen = sweeps;
  for (std::uint64_t run = 0; run < missed && run < 2; ++run)
    for (int index = 0; index < kCachedClasses; ++index) {
      const int n = cache.count[index].load(std::memory_order_relaxed);
      for (int i = 0; i < n; ++i) SweepOne(cache.slots[index][i]);
    }
}

inline void CatchUp(ThreadCache& cache, const Pool& pool) {
  const std::uint64_t sweeps = pool.sweeps.load(std::memory_order_relaxed);
  if (sweeps != cache.sweepsSeen) CatchUp(cache, sweeps);
}

// The cache of one thread; at the thread's end its segments go to the
// shared stacks.
class CacheOwner {
 public:
  CacheOwner();
  ~CacheOwner();
  ThreadCache cache;
};

thread_local ThreadCache* tCache = nullptr;
thread_local bool tCacheGone = false;

// The calling thread's cache; null once the thread's caches are gone.
ThreadCache* LocalCache() {
  if (tCache != nullptr) return tCache;
  if (tCacheGone) return nullptr;
  thread_local CacheOwner owner;
  return tCache;
}

CacheOwner::CacheOwner() {
  Pool& pool = Shared();
  std::lock_guard guard(pool.SyncRoot);
  cache.sweepsSeen = pool.sweeps.load(std::memory_order_relaxed);
  pool.caches.push_back(&cache);
  tCache = &cache;
}

CacheOwner::~CacheOwner() {
  tCache = nullptr;
  tCacheGone = true;
  Pool& pool = Shared();
  std::lock_guard guard(pool.SyncRoot);
  CatchUp(cache, pool);
  for (int index = 0; index < kCachedClasses; ++index) {
    // Oldest first, so the shared stack keeps the cache's order.
    const int n = cache.count[index].load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) pool.STACKS[index].Push(std::move(cache.slots[index][i]));
    cache.count[index].store(0, std::memory_order_relaxed);
  }
  std::erase(pool.caches, &cache);
}

void Claim(Segment& taken) {
  taken.isDespose = false;
  taken.referenceCount =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(taken.referenceCount) + 1u);
}

// From the calling thread's cache, or null when it holds none of the class.
// Spoilt segments (closed, or not both recoverable and disposed) go to
// dropped, released once the taken one is made.
SegmentPtr TakeCached(ThreadCache& cache, const Pool& pool, int index,
                      std::vector<SegmentPtr>& dropped) {
  CatchUp(cache, pool);
  std::atomic<int>& count = cache.count[index];
  int n = count.load(std::memory_order_relaxed);
  while (n > 0) {
    SegmentPtr candidate = std::move(cache.slots[index][--n]);
    count.store(n, std::memory_order_relaxed);
    if (candidate->isRecovery && candidate->isDespose) {
      Claim(*candidate);
      return candidate;
    }
    dropped.push_back(std::move(candidate));
  }
  return nullptr;
}

// Into the calling thread's cache; when the class is full there, its older
// half moves to the shared stack first.
void PushCached(ThreadCache& cache, Pool& pool, int index, SegmentPtr handle) {
  CatchUp(cache, pool);
  std::atomic<int>& count = cache.count[index];
  auto& slots = cache.slots[index];
  int n = count.load(std::memory_order_relaxed);
  if (n == CacheBound(index)) {
    std::lock_guard guard(pool.SyncRoot);
    // A sweep may have run since the catch-up: what joins the shared stack
    // must have seen it.
    CatchUp(cache, pool);
    const int keep = n / 2;
    for (int i = 0; i < n - keep; ++i) pool.STACKS[index].Push(std::move(slots[i]));
    for (int i = 0; i < keep; ++i) slots[i] = std::move(slots[n - keep + i]);
    n = keep;
  }
  handle->isDespose = true;
  slots[n] = std::move(handle);
  count.store(n + 1, std::memory_order_relaxed);
}

}  // namespace

std::int32_t BufferPool::Size() { return Shared().size; }
void BufferPool::Size(std::int32_t value) { Shared().size = value; }
bool BufferPool::Log() { return Shared().log; }
void BufferPool::Log(bool value) { Shared().log = value; }

SegmentPtr BufferPool::Take() { return Take(Size()); }

SegmentPtr BufferPool::Take(std::int32_t size) {
  Pool& pool = Shared();
  const int index = ClassOf(size);
  // Spoilt segments popped on the way are released at the end.
  std::vector<SegmentPtr> dropped;
  SegmentPtr taken;
  if (index >= 0 && index < kCachedClasses) {
    if (ThreadCache* cache = LocalCache()) taken = TakeCached(*cache, pool, index, dropped);
  }
  if (!taken && index >= 0) {
    std::lock_guard guard(pool.SyncRoot);
    SegmentPtr candidate;
    while (pool.STACKS[index].TryPop(candidate)) {
      if (candidate->isRecovery && candidate->isDespose) {
        taken = std::move(candidate);
        Claim(*taken);
        break;
      }
      dropped.push_back(std::move(candidate));
    }
  }
  if (!taken) {
    // A new buffer is made outside the lock: no other thread can see it yet.
    taken = Segment::CreatePooled(index >= 0 ? TABLE[index] : size);
    taken->referenceCount = 1;
  }
  // In no stack any more: the taker alone holds it.
  taken->Offset = 0;
  taken->Count = 0;
  taken->Position = 0;
  return taken;
}

void BufferPool::Push(const SegmentPtr& segment) {
  if (!segment)
    throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
  Push(*segment);
}

void BufferPool::Push(Segment& segment) {
  Pool& pool = Shared();
  const int index = ClassOf(segment.length);
  const bool exact = index >= 0 && TABLE[index] == segment.length;
  if (exact && index < kCachedClasses) {
    // A segment in use belongs to its one user, so its flags need no lock.
    if (ThreadCache* cache = LocalCache()) {
      if (!segment.isRecovery || segment.isDespose) return;
      PushCached(*cache, pool, index, SegmentPtr(&segment));
      return;
    }
  }
  std::lock_guard guard(pool.SyncRoot);
  if (!segment.isRecovery || segment.isDespose) return;
  segment.isDespose = true;
  if (!exact) return;
  // Taking a handle only adds a reference: nothing is released here.
  pool.STACKS[index].Push(SegmentPtr(&segment));
}

bool BufferPool::Sweep() {
  Pool& pool = Shared();
  try {
    {
      std::lock_guard guard(pool.SyncRoot);
      pool.sweeps.fetch_add(1, std::memory_order_relaxed);
      for (auto& stack : pool.STACKS)
        for (const SegmentPtr& segment : stack) SweepOne(segment);
    }
    // The calling thread's own cache at once; the others at their next use.
    if (ThreadCache* cache = LocalCache()) CatchUp(*cache, pool);
  } catch (...) {
    // The sweep stays registered whatever happens inside.
  }
  return true;
}

std::int32_t BufferPool::IdleCount(std::int32_t classIndex) {
  if (classIndex < 0 || classIndex >= kClassCount)
    throw Rt::ArgumentOutOfRangeException("classIndex");
  Pool& pool = Shared();
  std::lock_guard guard(pool.SyncRoot);
  std::int32_t idle = pool.STACKS[classIndex].Count();
  if (classIndex < kCachedClasses)
    for (const ThreadCache* cache : pool.caches)
      idle += cache->count[classIndex].load(std::memory_order_relaxed);
  return idle;
}

}  // namespace Net::System
