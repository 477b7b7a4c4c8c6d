/*
 * Checks how the pool picks a size class, hands segments out, takes them back and lets them go.
 * The pool is reached through static calls, so its idle lists outlive a single test; tests that
 * count idle segments therefore compare with a number read beforehand. A segment returns either by
 * Push or Dispose, or when its last handle is dropped while it is still in use. Sweep and Close
 * are the two ways shown here for an idle segment to lose its buffer.
 */
#include "core/stream/BufferPool.h"

#include <gtest/gtest.h>

#include <string>

#include "core/stream/Segment.h"
#include "core/support/LogRecorder.h"

namespace {

using Net::System::BufferPool;
using Net::System::MakeSharedBytes;
using Net::System::Segment;
using Net::System::SegmentPtr;
using Net::Test::LogRecorder;

// Finds the class whose size is exactly the given one, without rounding up: 8192 gives 5, while
// 300 gives -1.
int ClassIndex(std::int32_t size) {
  for (int i = 0; i < BufferPool::kClassCount; ++i)
    if (BufferPool::TABLE[i] == size) return i;
  return -1;
}

TEST(BufferPoolTest, SizeClassesRunInPowersOfTwoThenHalfSteps) {
  EXPECT_EQ(BufferPool::TABLE.front(), 256);
  EXPECT_EQ(BufferPool::TABLE[8], 65536);
  EXPECT_EQ(BufferPool::TABLE[9], 98304);
  EXPECT_EQ(BufferPool::TABLE[10], 131072);
  EXPECT_EQ(BufferPool::TABLE.back(), 1073741824);
  for (int i = 9; i < BufferPool::kClassCount; ++i) {
    // Above 64 KiB each power of two is followed by 1.5 times it.
    const std::int64_t previous = BufferPool::TABLE[i - 1];
    // The product needs 64 bits: the last step multiplies 805306368 by 4, which no longer fits in
    // 32.
    const std::int64_t expected = (i % 2 == 1) ? previous * 3 / 2 : previous * 4 / 3;
    EXPECT_EQ(BufferPool::TABLE[i], expected) << i;
  }
}

TEST(BufferPoolTest, TakeGivesTheSmallestClassThatFits) {
  struct Case {
    std::int32_t request;
    std::int32_t length;
  };
  // Requests just above a class move to the next one, as 257 does to 512, while zero and negative
  // requests get the smallest class.
  const Case cases[] = {{0, 256},        {1, 256},       {256, 256},     {257, 512},
                        {1000, 1024},    {65507, 65536}, {65536, 65536}, {65537, 98304},
                        {98305, 131072}, {-7, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    SegmentPtr segment = BufferPool::Take(c.request);
    EXPECT_EQ(segment->Length(), c.length);
    EXPECT_EQ(static_cast<std::int32_t>(segment->Buffer->size()), c.length);
    EXPECT_EQ(segment->Offset, 0);
    EXPECT_EQ(segment->Count, 0);
    EXPECT_EQ(segment->Position, 0);
    EXPECT_FALSE(segment->isDespose);
    BufferPool::Push(segment);
  }
  SegmentPtr standard = BufferPool::Take();
  EXPECT_EQ(standard->Length(), BufferPool::Size());
  EXPECT_EQ(standard->Length(), 65536);
  BufferPool::Push(standard);
}

TEST(BufferPoolTest, APushedSegmentIsHandedOutAgainWithItsOldBytes) {
  SegmentPtr first = BufferPool::Take(3000);
  first->Write(std::string("kept"));
  first->Offset = 3;
  first->Count = 9;
  Segment* address = first.Get();
  BufferPool::Push(first);
  // The pool must hold a handle of its own, because the test gives up its last one before asking
  // again.
  first.Reset();
  SegmentPtr again = BufferPool::Take(4096);
  EXPECT_EQ(again.Get(), address);
  EXPECT_EQ(again->Offset, 0);
  EXPECT_EQ(again->Count, 0);
  EXPECT_EQ(again->Position, 0);
  // Reuse resets the window and the cursor but does not clear the array, so a taker must not
  // expect zeros.
  EXPECT_EQ(again->ReadString(), "kept");
  BufferPool::Push(again);
}

TEST(BufferPoolTest, PushingTwiceKeepsTheSegmentOnce) {
  const int index = ClassIndex(8192);
  SegmentPtr segment = BufferPool::Take(8192);
  // Read after Take, which may itself have removed an idle segment of this class.
  const int before = BufferPool::IdleCount(index);
  BufferPool::Push(segment);
  BufferPool::Push(segment);
  segment->Dispose();
  EXPECT_EQ(BufferPool::IdleCount(index), before + 1);
}

TEST(BufferPoolTest, SegmentsThatAreNotThePoolsAreNeverKept) {
  const int index = ClassIndex(1024);
  const int before = BufferPool::IdleCount(index);
  // 1024 is a class size, so length alone must not qualify an array for the pool.
  SegmentPtr wrapped = Segment::Create(MakeSharedBytes(1024));  // a caller's array
  SegmentPtr unpooled = Segment::Create(MakeSharedBytes(1024), false);
  BufferPool::Push(wrapped);
  wrapped->Dispose();
  BufferPool::Push(unpooled);
  EXPECT_EQ(BufferPool::IdleCount(index), before);
  EXPECT_TRUE(wrapped->isDespose);
  EXPECT_THROW(BufferPool::Push(SegmentPtr()), Net::Rt::NullReferenceException);
}

TEST(BufferPoolTest, AClosedSegmentIsDroppedByTheNextTake) {
  SegmentPtr segment = BufferPool::Take(16384);
  Segment* address = segment.Get();
  BufferPool::Push(segment);
  // Closes the segment while the pool still lists it; the next Take has to skip an entry that has
  // no buffer.
  segment->Close();
  segment.Reset();
  SegmentPtr next = BufferPool::Take(16384);
  EXPECT_NE(next.Get(), address);
  EXPECT_TRUE(next->Buffer);
  BufferPool::Push(next);
}

TEST(BufferPoolTest, TheSecondSweepAfterItsReturnClosesAnIdleSegment) {
  SegmentPtr segment = BufferPool::Take(32768);
  Segment* address = segment.Get();
  // Also keeps the object alive, so the address comparison at the end cannot meet a reused
  // allocation.
  SegmentPtr watch = segment;  // to see it closed
  BufferPool::Push(segment);
  segment.Reset();
  EXPECT_TRUE(BufferPool::Sweep());
  EXPECT_TRUE(watch->Buffer);  // taken since the last sweep: kept
  EXPECT_TRUE(BufferPool::Sweep());
  EXPECT_FALSE(watch->Buffer);
  EXPECT_FALSE(watch->isRecovery);
  SegmentPtr fresh = BufferPool::Take(32768);
  EXPECT_NE(fresh.Get(), address);
  BufferPool::Push(fresh);
}

TEST(BufferPoolTest, ASegmentDroppedWithoutPushComesBack) {
  const int index = ClassIndex(512);
  Segment* address = nullptr;
  int before = 0;
  {
    LogRecorder recorder;
    BufferPool::Log(false);
    SegmentPtr quiet = BufferPool::Take(300);
    // 300 falls in the 512 class, and dropping the only handle must raise that class's idle count
    // by one even with logging off.
    before = BufferPool::IdleCount(index);
    quiet.Reset();
    EXPECT_EQ(BufferPool::IdleCount(index), before + 1);
    EXPECT_TRUE(recorder.Lines().empty());
  }
  {
    LogRecorder recorder;
    BufferPool::Log(true);
    SegmentPtr lost = BufferPool::Take(300);
    address = lost.Get();
    lost.Reset();
    // The switch is shared by the whole pool, so it is turned off again before later drops.
    BufferPool::Log(false);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"片段内存泄漏!请检查代码正确Push内存池!"});
  }
  SegmentPtr back = BufferPool::Take(300);
  EXPECT_EQ(back.Get(), address);
  BufferPool::Push(back);
}

}  // namespace
