#include "core/stream/BufferPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/stream/Segment.h"

namespace {

using Net::System::BufferPool;
using Net::System::Segment;
using Net::System::SegmentPtr;

int ClassIndex(std::int32_t size) {
  for (int i = 0; i < BufferPool::kClassCount; ++i)
    if (BufferPool::TABLE[i] == size) return i;
  return -1;
}

// Each thread keeps a few idle segments of its own; these are the ways they
// get back to everyone else.
TEST(BufferPoolConcurrencyTest, AnEndingThreadHandsItsIdleSegmentsToTheOthers) {
  constexpr std::int32_t kSize = 2048;
  const int index = ClassIndex(kSize);
  const int before = BufferPool::IdleCount(index);
  Segment* address = nullptr;
  std::thread([&] {
    SegmentPtr segment = BufferPool::Take(kSize);
    std::memcpy(segment->Buffer->data(), "ended", 5);
    address = segment.Get();
    BufferPool::Push(segment);
  }).join();
  EXPECT_EQ(BufferPool::IdleCount(index), before + 1);
  SegmentPtr again = BufferPool::Take(kSize);
  EXPECT_EQ(again.Get(), address);
  EXPECT_EQ(std::memcmp(again->Buffer->data(), "ended", 5), 0);
  BufferPool::Push(again);
}

TEST(BufferPoolConcurrencyTest, ACacheOverItsBoundPassesSegmentsToTheOthers) {
  constexpr std::int32_t kSize = 8192;
  constexpr int kPushed = 40;  // well over what one thread keeps of a class
  const int index = ClassIndex(kSize);
  const int before = BufferPool::IdleCount(index);
  std::vector<Segment*> pushed;
  std::thread([&] {
    std::vector<SegmentPtr> taken;
    for (int i = 0; i < kPushed; ++i) taken.push_back(BufferPool::Take(kSize));
    for (auto& segment : taken) {
      pushed.push_back(segment.Get());
      BufferPool::Push(segment);
    }
    // Still alive: its cache keeps what it may keep, the rest is shared.
    EXPECT_EQ(BufferPool::IdleCount(index), before + kPushed);
    std::vector<SegmentPtr> others;
    std::thread([&] {
      for (int i = 0; i < kPushed; ++i) others.push_back(BufferPool::Take(kSize));
    }).join();
    int reused = 0;
    for (auto& segment : others)
      for (Segment* p : pushed) reused += segment.Get() == p ? 1 : 0;
    EXPECT_GE(reused, kPushed / 2);
    for (auto& segment : others) BufferPool::Push(segment);
  }).join();
}

TEST(BufferPoolConcurrencyTest, SweepsReachTheIdleSegmentsOfAnotherThread) {
  constexpr std::int32_t kSize = 16384;
  std::mutex mutex;
  std::condition_variable changed;
  int step = 0;
  auto waitFor = [&](int s) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return step >= s; });
  };
  auto advance = [&] {
    std::lock_guard lock(mutex);
    ++step;
    changed.notify_all();
  };
  SegmentPtr watch;
  Segment* address = nullptr;
  bool fresh = false;
  std::thread owner([&] {
    SegmentPtr segment = BufferPool::Take(kSize);
    watch = segment;
    address = segment.Get();
    BufferPool::Push(segment);
    segment.Reset();
    advance();  // 1: pushed into this thread's cache
    waitFor(2);
    // Two sweeps ran elsewhere while the segment sat idle here: it is
    // closed before anything is handed out.
    SegmentPtr next = BufferPool::Take(kSize);
    fresh = next.Get() != address && next->Buffer;
    BufferPool::Push(next);
  });
  waitFor(1);
  EXPECT_TRUE(BufferPool::Sweep());
  EXPECT_TRUE(BufferPool::Sweep());
  advance();
  owner.join();
  EXPECT_TRUE(fresh);
  EXPECT_FALSE(watch->Buffer);
  EXPECT_FALSE(watch->isRecovery);
}

// Many threads taking, writing, pushing, dropping and sweeping at once: no
// segment is ever handed to two holders, and every handed-out segment is
// reset and large enough.
TEST(BufferPoolConcurrencyTest, ThreadsTakePushDropAndSweepTogether) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::atomic<bool> failed{false};
  std::atomic<bool> stop{false};
  std::thread sweeper([&] {
    while (!stop) {
      BufferPool::Sweep();
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      const std::int32_t sizes[] = {100, 700, 3000, 65536, 70000};
      for (int i = 0; i < kRounds; ++i) {
        std::int32_t size = sizes[(i + t) % 5];
        SegmentPtr segment = BufferPool::Take(size);
        if (segment->Length() < size || segment->Position != 0 || segment->Count != 0 ||
            !segment->Buffer)
          failed = true;
        // Stamp the buffer with this thread's mark and check nobody else
        // wrote into it while it was ours.
        auto mark = static_cast<std::uint8_t>(t + 1);
        (*segment->Buffer)[0] = mark;
        std::this_thread::yield();
        if ((*segment->Buffer)[0] != mark) failed = true;
        switch (i % 3) {
          case 0:
            BufferPool::Push(segment);
            break;
          case 1:
            segment->Dispose();
            break;
          default:
            break;  // dropped: the pool takes it back
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  stop = true;
  sweeper.join();
  EXPECT_FALSE(failed);
}

}  // namespace
