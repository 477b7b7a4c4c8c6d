// Received kernel packets come from the network: each malformed one is
// ignored or dropped without an Ack, and the channel goes on unharmed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "core/support/LogRecorder.h"
#include "network/plugins/KernelPackets.h"
#include "network/plugins/LumoKernel.h"
#include "platform/runtime/ManualClock.h"

namespace Net::Test {
namespace {

using Plugins::LumoKernel;
using System::BufferPool;
using System::SegmentPtr;

// Index of the first pool class that holds size bytes, or -1 when none does. It is the class Take
// would use as long as TABLE ascends.
std::int32_t ClassOf(std::int32_t size) {
  for (std::int32_t i = 0; i < BufferPool::kClassCount; ++i)
    if (BufferPool::TABLE[static_cast<std::size_t>(i)] >= size) return i;
  return -1;
}

TEST(LumoKernelHostileTest, MalformedPacketsGetNoAckAndChangeNothing) {
  // The receiver has MTU 10 and holds frame 0 of package 0 (20 bytes).
  const Bytes data = Pattern(20, 3);
  // With MTU 10 the 20 bytes make two full frames, index 0 and index 1.
  const Bytes first(data.begin(), data.begin() + 10), second(data.begin() + 10, data.end());
  struct Row {
    const char* name;
    Bytes packet;
  };
  // A packet is a code byte and then compact integers, each a count byte with that many low bytes.
  // {2, 0, 1, 1, 1, 20} would be a frame of package 0 (count 0, no bytes), index 1 and length 20.
  // Negative values pass through an unsigned cast, so -1 travels as count 4 and four 0xFF bytes.
  const Row rows[] = {
      {"empty", {}},
      {"unknown code", {9, 0, 1, 1, 1, 20}},
      {"frame without package", {2}},
      {"frame without index", {2, 0}},
      {"frame without length", {2, 0, 1, 1}},
      {"length count byte past the end", {2, 0, 1, 1, 2, 20}},
      {"count byte above 4", {2, 5, 0, 0, 0, 0, 0, 1, 1, 1, 20}},
      {"length 0", FramePacket(0, 1, 0, second)},
      {"negative length", FramePacket(0, 1, -20, second)},
      {"length above MaxPackageLength", FramePacket(0, 1, 1000001, second)},
      {"index at the frame count", FramePacket(0, 2, 20, second)},
      {"negative index", FramePacket(0, -1, 20, second)},
      {"data short of MTU", FramePacket(0, 1, 30, Bytes(second.begin(), second.begin() + 5))},
      {"last frame too long", FramePacket(0, 1, 20, Pattern(11, 1))},
      {"last frame too short", FramePacket(0, 1, 20, Pattern(9, 1))},
      {"length other than its package's", FramePacket(0, 1, 25, second)},
      {"ack without length", {4, 0, 0}},
      {"dack without package", {6}},
      {"dack count byte above 4", {6, 7, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LogRecorder log;
    auto clock = std::make_shared<Rt::ManualClock>(1);
    LumoKernel kernel(clock);
    kernel.MTU(10);
    kernel.MaxPackageLength(1000000);
    SentPackets sent(kernel);
    kernel.Input(FramePacket(0, 0, 20, first));
    // Drops the Ack of the good frame, so whatever is recorded next was caused by the row's
    // packet.
    sent.Take();
    kernel.Input(row.packet);
    EXPECT_TRUE(sent.packets.empty());
    EXPECT_TRUE(Drain(kernel).empty());
    // The real last frame still completes the package with the right bytes.
    kernel.Input(FramePacket(0, 1, 20, second));
    // Had the bad packet been stored or had it changed the package's length, the Ack or the bytes
    // would differ here.
    EXPECT_EQ(sent.packets, std::vector<Bytes>{AckPacket(0, 1, 20)});
    EXPECT_EQ(Drain(kernel), std::vector<Bytes>{data});
    EXPECT_LE(log.Texts().size(), 1u);
  }
}

TEST(LumoKernelHostileTest, NeverCompletingPackagesStayWithinTheCaps) {
  struct Row {
    const char* name;
    std::uint32_t window;
    std::int64_t pending;
    std::size_t admitted;  // packages 1, 2, ... that get in
  };
  // Each row lets one cap bind and keeps the other out of reach. Package 0 is still due, so a
  // window of 5 covers packages 0 to 4.
  const Row rows[] = {
      {"pending bytes", 4096, 1000000, 10},             // 10 x 100,000 fit, the 11th not
      {"package window", 5, std::int64_t{1} << 40, 4},  // packages 1 to 4
  };
  constexpr std::int32_t kLength = 100000;
  const std::int32_t cls = ClassOf(kLength);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Idle segments of the class the packages use, so the counts show where
    // each one went.
    {
      std::vector<SegmentPtr> warm;
      // All are taken before any goes back; pushing each one at once would hand out the same
      // segment again and warm only one. The count covers the admitted packages, package 0 and one
      // spare.
      for (std::size_t i = 0; i < row.admitted + 2; ++i) warm.push_back(BufferPool::Take(kLength));
      for (const SegmentPtr& s : warm) BufferPool::Push(s);
    }
    // The pool is shared by the whole process, so the checks compare with this count and not with
    // fixed numbers.
    const std::int32_t idle = BufferPool::IdleCount(cls);
    auto clock = std::make_shared<Rt::ManualClock>(1);
    LumoKernel kernel(clock);
    kernel.MTU(1000);
    kernel.PackageWindow(row.window);
    kernel.MaxPendingBytes(row.pending);
    SentPackets sent(kernel);
    const Bytes frame = Pattern(1000, 1);
    // Only the first of each package's 100 frames is sent, so none completes and every admitted
    // package keeps its segment. A refused package gets no Ack, which makes the number of Acks the
    // number admitted.
    for (std::uint32_t p = 1; p <= 5000; ++p) kernel.Input(FramePacket(p, 0, kLength, frame));
    EXPECT_EQ(sent.packets.size(), row.admitted);
    EXPECT_EQ(BufferPool::IdleCount(cls), idle - static_cast<std::int32_t>(row.admitted));
    // Frames of an admitted package are still taken in.
    sent.Take();
    // The caps are for opening a package; this one already has its segment, so a further frame
    // costs nothing more.
    kernel.Input(FramePacket(1, 1, kLength, frame));
    EXPECT_EQ(sent.packets.size(), 1u);
    // The package due next always gets in, whatever the caps.
    sent.Take();
    const Bytes next = Pattern(kLength, 2);
    for (std::int32_t k = 0; k < 100; ++k)
      kernel.Input(FramePacket(0, k, kLength,
                               Bytes(next.begin() + k * 1000, next.begin() + (k + 1) * 1000)));
    EXPECT_EQ(sent.packets.size(), 100u);
    // Only package 0 comes out: package 1 is next in order and has just two of its frames.
    EXPECT_EQ(Drain(kernel), std::vector<Bytes>{next});
    kernel.Dispose();
    // Drain has already returned package 0's segment; Dispose has to return those of the
    // unfinished packages.
    EXPECT_EQ(BufferPool::IdleCount(cls), idle);
  }
}

TEST(LumoKernelHostileTest, DisposeAndDestructionGiveEveryHeldSegmentBack) {
  constexpr std::int32_t kLength = 5000;
  const std::int32_t cls = ClassOf(kLength);
  {
    std::vector<SegmentPtr> warm;
    // One more than the three segments the kernel will hold, so its packages come from the idle
    // ones.
    for (int i = 0; i < 4; ++i) warm.push_back(BufferPool::Take(kLength));
    for (const SegmentPtr& s : warm) BufferPool::Push(s);
  }
  const std::int32_t idle = BufferPool::IdleCount(cls);
  for (bool dispose : {true, false}) {
    SCOPED_TRACE(dispose ? "Dispose" : "destruction");
    {
      auto clock = std::make_shared<Rt::ManualClock>(1);
      LumoKernel kernel(clock);
      kernel.MTU(kLength / 2);
      SentPackets sent(kernel);
      // Two delivered and not taken, one still being assembled.
      const Bytes half = Pattern(kLength / 2, 1);
      // Two frames make a package. Package 3 gets only its first, and package 2 never comes, so 3
      // stays in assembly.
      for (std::uint32_t p : {0u, 1u, 3u}) kernel.Input(FramePacket(p, 0, kLength, half));
      for (std::uint32_t p : {0u, 1u}) kernel.Input(FramePacket(p, 1, kLength, half));
      // Counted before the Send below, whose own frame would be recorded as well.
      EXPECT_EQ(sent.packets.size(), 5u);
      kernel.Send(Pattern(100, 4));
      kernel.Update();
      EXPECT_EQ(BufferPool::IdleCount(cls), idle - 3);
      if (dispose) {
        kernel.Dispose();
        // The destructor still runs after this; a segment returned a second time would lift the
        // count above idle at the last check.
        EXPECT_EQ(BufferPool::IdleCount(cls), idle);
      }
    }
    EXPECT_EQ(BufferPool::IdleCount(cls), idle);
  }
}

}  // namespace
}  // namespace Net::Test
