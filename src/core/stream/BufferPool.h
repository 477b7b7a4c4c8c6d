// The process-wide pool of Segment buffers. Take hands out a segment of the
// smallest of 37 size classes that fits (256 bytes to 1 GiB: powers of two
// up to 64 KiB, then each power of two followed by one and a half times it),
// with Offset, Count and Position 0 and the old bytes left in place; Push
// gives it back to its class. A segment dropped without Push (its last
// handle gone while in use) comes back by itself, logged when Log is set.
// A sweep every five seconds ("BufferPool", on the thread pool) closes the
// idle segments that nobody took since the previous sweep.
//
// Threads: Take, Push and the sweep may run on any thread at the same time.
// Each thread keeps a few idle segments of each class up to 1 MiB in a cache
// of its own (at most 256 KiB and 16 segments per class), so the common Take
// and Push touch no shared lock; the cache's overflow and an ending thread's
// cache go back to the shared stacks. The sweep and IdleCount see every
// cache. The shared lock is a leaf lock, and nothing that could come back
// into the pool is released while it or a cache is held.
#pragma once

#include <array>
#include <cstdint>

#include "core/stream/Segment.h"
#include "core/stream/SegmentPtr.h"

namespace Net::System {

class BufferPool {
 public:
  static constexpr int kClassCount = 37;
  // The size classes, ascending.
  static const std::array<std::int32_t, kClassCount> TABLE;

  // Request size of Take(); 65,536.
  static std::int32_t Size();
  static void Size(std::int32_t value);
  // Report segments dropped without Push; false at start.
  static bool Log();
  static void Log(bool value);

  // A segment of Take(Size()).
  static SegmentPtr Take();
  // A segment whose buffer holds at least size bytes; above the largest
  // class a new segment of exactly size bytes that the pool will not keep.
  static SegmentPtr Take(std::int32_t size);
  // Back to the pool. Twice, a segment that is not the pool's and a closed
  // segment are all ignored; a null handle throws NullReferenceException.
  static void Push(const SegmentPtr& segment);
  static void Push(Segment& segment);

  // The sweep: closes each idle segment not taken since the last sweep.
  // Always true, so its timer event stays listed.
  static bool Sweep();

  // Idle segments kept for one class, in the shared stack and every thread's
  // cache (for the pool's own tests and tools).
  static std::int32_t IdleCount(std::int32_t classIndex);
};

}  // namespace Net::System
