// Segment handles copied and dropped on many threads at once: the count
// inside the segment must end in exactly one release, and a pool segment
// lost while in use must reach the pool's hooks exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "core/stream/Segment.h"

namespace {

using Net::System::Segment;
using Net::System::SegmentPtr;

struct Counts {
  static inline std::atomic<int> losses{0};
  static inline std::atomic<int> pushes{0};
  static void Lost(Segment&) noexcept { losses.fetch_add(1); }
  static void Push(Segment&) noexcept { pushes.fetch_add(1); }  // keeps nothing
};

class SegmentConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counts::losses = 0;
    Counts::pushes = 0;
    Segment::SetPoolHooks({&Counts::Push, &Counts::Lost});
  }
  void TearDown() override { Segment::SetPoolHooks({}); }
};

TEST_F(SegmentConcurrencyTest, LastOfManyThreadsReleasesOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<SegmentPtr> handles(kThreads);
    {
      auto segment = Segment::CreatePooled(256);
      segment->WriteByte(1);  // in use on this thread first
      for (auto& h : handles) h = segment;
    }
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        // Copy and drop a few times, then let go of this thread's handle.
        for (int i = 0; i < 10; ++i) {
          SegmentPtr copy = handles[t];
          copy.Reset();
        }
        handles[t].Reset();
      });
    }
    for (auto& th : threads) th.join();
  }
  EXPECT_EQ(Counts::losses.load(), kRounds);
  EXPECT_EQ(Counts::pushes.load(), kRounds);
}

TEST_F(SegmentConcurrencyTest, SegmentsMoveBetweenThreadsWithTheirHandles) {
  // One thread writes, another reads what it wrote: the handle's release
  // and acquire order the bytes.
  constexpr int kSegments = 500;
  std::vector<SegmentPtr> queue(kSegments);
  std::atomic<int> ready{0};
  std::thread writer([&] {
    for (int i = 0; i < kSegments; ++i) {
      auto s = Segment::Create(Net::System::MakeSharedBytes(16), false);
      s->Write(std::int32_t{i});
      queue[static_cast<std::size_t>(i)] = std::move(s);
      ready.store(i + 1, std::memory_order_release);
    }
  });
  int sum = 0;
  for (int i = 0; i < kSegments; ++i) {
    while (ready.load(std::memory_order_acquire) <= i) std::this_thread::yield();
    SegmentPtr s = std::move(queue[static_cast<std::size_t>(i)]);
    s->Position = 0;
    sum += s->ReadInt32();
  }
  writer.join();
  EXPECT_EQ(sum, kSegments * (kSegments - 1) / 2);
  EXPECT_EQ(Counts::losses.load(), 0) << "segments over a caller's array never reach the pool";
}

}  // namespace
