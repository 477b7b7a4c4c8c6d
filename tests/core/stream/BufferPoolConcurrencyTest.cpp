#include "core/stream/BufferPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/stream/Segment.h"

namespace {

using Net::System::BufferPool;
using Net::System::SegmentPtr;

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
