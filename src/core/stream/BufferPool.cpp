#include "core/stream/BufferPool.h"

#include <algorithm>
#include <atomic>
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

struct Pool {
  std::atomic<std::int32_t> size{65536};
  std::atomic<bool> log{false};
  std::array<GStack<SegmentPtr>, BufferPool::kClassCount> STACKS;
  // A leaf lock: nothing under it takes another lock or calls out.
  std::mutex SyncRoot;
};

void PushHook(Segment& segment) noexcept;
void LostHook(Segment& segment) noexcept;

Pool& MakePool() {
  auto* pool = new Pool;
  Segment::SetPoolHooks({&PushHook, &LostHook});
  return *pool;
}

// Never destroyed: segments come back from every thread until the end.
Pool& Shared() {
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

int ClassOf(std::int32_t size) {
  auto it = std::lower_bound(BufferPool::TABLE.begin(), BufferPool::TABLE.end(), size);
  return it == BufferPool::TABLE.end() ? -1 : static_cast<int>(it - BufferPool::TABLE.begin());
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

}  // namespace

std::int32_t BufferPool::Size() { return Shared().size; }
void BufferPool::Size(std::int32_t value) { Shared().size = value; }
bool BufferPool::Log() { return Shared().log; }
void BufferPool::Log(bool value) { Shared().log = value; }

SegmentPtr BufferPool::Take() { return Take(Size()); }

SegmentPtr BufferPool::Take(std::int32_t size) {
  Pool& pool = Shared();
  const int index = ClassOf(size);
  // Spoilt segments popped on the way are released after the lock.
  std::vector<SegmentPtr> dropped;
  SegmentPtr taken;
  if (index >= 0) {
    size = TABLE[index];
    std::lock_guard guard(pool.SyncRoot);
    SegmentPtr candidate;
    while (pool.STACKS[index].TryPop(candidate)) {
      if (candidate->isRecovery && candidate->isDespose) {
        taken = std::move(candidate);
        taken->isDespose = false;
        taken->referenceCount =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(taken->referenceCount) + 1u);
        break;
      }
      dropped.push_back(std::move(candidate));
    }
  }
  if (!taken) {
    // A new buffer is made outside the lock: no other thread can see it yet.
    taken = Segment::CreatePooled(size);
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
  std::lock_guard guard(pool.SyncRoot);
  if (!segment.isRecovery || segment.isDespose) return;
  segment.isDespose = true;
  if (index < 0 || TABLE[index] != segment.length) return;
  // Taking a handle only adds a reference: nothing is released here.
  pool.STACKS[index].Push(SegmentPtr(&segment));
}

bool BufferPool::Sweep() {
  Pool& pool = Shared();
  try {
    std::lock_guard guard(pool.SyncRoot);
    for (auto& stack : pool.STACKS) {
      for (const SegmentPtr& segment : stack) {
        if (!segment) continue;
        if (segment->referenceCount == 0) segment->Close();
        segment->referenceCount = 0;
      }
    }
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
  return pool.STACKS[classIndex].Count();
}

}  // namespace Net::System
