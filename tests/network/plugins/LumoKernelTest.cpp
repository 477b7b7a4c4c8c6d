/*
 * Drives kernels with hand-written packets and checks the exact bytes and number of packets they
 * hand to OnSender. On the way out Send queues a buffer, Update cuts it into frames and sends or
 * resends them, and an Ack given to Input can let out another frame at once. On the way in Input
 * acknowledges frames and completes packages, which Receive then hands over in order. Where time
 * matters it comes from a manual clock that the kernel reads at Update, so a test advances the
 * clock first and calls Update after.
 */
#include "network/plugins/LumoKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/plugins/KernelPackets.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ManualClock.h"

namespace Net::Test {
namespace {

using Plugins::LumoKernel;
using Share::FlowControlMode;
using Share::RTProgress;
using Share::RTState;
using System::SegmentPtr;

// A kernel on a manual clock whose packets are kept.
struct KernelFixture {
  // The order of these members matters: the kernel is built from the clock, and the recorder binds
  // to the kernel. The recorder registers its own address, so a fixture must not be moved.
  std::shared_ptr<Rt::ManualClock> clock = std::make_shared<Rt::ManualClock>(5000);
  LumoKernel kernel{clock};
  SentPackets sent{kernel};
};

// Everything delivered so far, as arrays; segments go back to the pool.
TEST(LumoKernelTest, FramesAndAcksHaveTheirExactBytes) {
  KernelFixture f;
  f.kernel.Send(Text("abc"));
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 1u);
  // Code 2 for a frame; package 0 and index 0 are each a lone count byte 0; length 3 is 01 03;
  // then the three letters.
  EXPECT_EQ(f.sent.packets[0], (Bytes{0x02, 0x00, 0x00, 0x01, 0x03, 0x61, 0x62, 0x63}));

  KernelFixture receiver;
  receiver.kernel.Input(f.sent.packets[0]);
  ASSERT_EQ(receiver.sent.packets.size(), 1u);
  // The Ack repeats the frame's package, index and length under code 4, without the data.
  EXPECT_EQ(receiver.sent.packets[0], (Bytes{0x04, 0x00, 0x00, 0x01, 0x03}));
  SegmentPtr segment;
  ASSERT_EQ(receiver.kernel.Receive(segment), 3);
  EXPECT_EQ(segment->Position, 0);
  EXPECT_EQ(segment->Count, 3);
  EXPECT_EQ(Bytes(segment->Buffer->begin(), segment->Buffer->begin() + 3), Text("abc"));
  System::BufferPool::Push(segment);
  EXPECT_EQ(receiver.kernel.Receive(segment), 0);
  // The variable still held the segment pushed above, so an empty Receive has to clear it.
  EXPECT_EQ(segment, nullptr);
}

TEST(LumoKernelTest, PackageNumbersAboveOneByteUseTwo) {
  KernelFixture f;
  f.kernel.FlowControl(FlowControlMode::Quick);
  for (std::uint32_t i = 0; i <= 300; ++i) {
    // Cleared at the start of a round and not at its end, so the packet of package 300 is left for
    // the check after the loop.
    f.sent.Take();
    f.kernel.Send(Bytes{static_cast<std::uint8_t>(i)});
    // The first Update only moves senderPackage past the acknowledged
    // package; the second sends.
    f.kernel.Update();
    // Package 0 already goes out with the first Update. The second adds nothing then, because the
    // clock stands still and no resend is due.
    f.kernel.Update();
    ASSERT_EQ(f.sent.packets.size(), 1u);
    f.kernel.Input(AckPacket(i, 0, 1));
  }
  // 300 is 0x012C: count 2, then 2C 01, low byte first. The last byte is the payload, 300 cut to
  // eight bits.
  EXPECT_EQ(f.sent.packets[0], (Bytes{0x02, 0x02, 0x2C, 0x01, 0x00, 0x01, 0x01, 0x2C}));
}

TEST(LumoKernelTest, BuffersAreCutIntoFramesOfAtMostMTU) {
  struct Row {
    const char* name;
    std::size_t size;
    std::vector<std::size_t> frames;
  };
  const Row rows[] = {
      {"one byte", 1, {1}},
      {"exactly MTU", 100, {100}},
      {"two full frames", 200, {100, 100}},
      {"one byte past two frames", 201, {100, 100, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    KernelFixture f;
    f.kernel.MTU(100);
    // Quick lets all frames out in one Update; Normal would stop after the first.
    f.kernel.FlowControl(FlowControlMode::Quick);
    const Bytes buffer = Pattern(row.size, 1);
    f.kernel.Send(buffer);
    f.kernel.Update();
    ASSERT_EQ(f.sent.packets.size(), row.frames.size());
    Bytes joined;
    for (std::size_t k = 0; k < row.frames.size(); ++k) {
      // The header's size changes with its numbers, so it is built and measured. For 201 bytes,
      // frame 0 has a header of 5 bytes (02, 00, 00, 01 C9) and frame 1 one of 6, as its index
      // takes two.
      const Bytes header =
          FramePacket(0, static_cast<std::int32_t>(k), static_cast<std::int32_t>(row.size), {});
      const Bytes& packet = f.sent.packets[k];
      ASSERT_EQ(packet.size(), header.size() + row.frames[k]);
      EXPECT_TRUE(std::equal(header.begin(), header.end(), packet.begin()));
      joined.insert(joined.end(), packet.begin() + static_cast<long>(header.size()), packet.end());
    }
    EXPECT_EQ(joined, buffer);
  }
}

TEST(LumoKernelTest, AnEmptyBufferIsNoPackage) {
  KernelFixture f;
  f.kernel.Send({});
  f.kernel.Send(Text("x"));
  f.kernel.Update();
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 1u);
  // The empty buffer used up no number: the one after it is still package 0, the first a receiver
  // waits for.
  EXPECT_EQ(f.sent.packets[0], FramePacket(0, 0, 1, Text("x")));
}

TEST(LumoKernelTest, MTUOutsideOneTo65520IsRefused) {
  LumoKernel kernel;
  EXPECT_THROW(kernel.MTU(0), Rt::ArgumentOutOfRangeException);
  EXPECT_THROW(kernel.MTU(65521), Rt::ArgumentOutOfRangeException);
  // A refused value leaves the default in place.
  EXPECT_EQ(kernel.MTU(), 1300);
  kernel.MTU(65520);
  EXPECT_EQ(kernel.MTU(), 65520);
  kernel.MTU(1);
  EXPECT_EQ(kernel.MTU(), 1);
}

TEST(LumoKernelTest, LargestMTUFramesFitThePooledBuffer) {
  KernelFixture f;
  f.kernel.MTU(65520);
  // Exactly two full frames. The first packet is 65,527 bytes: code, package and index take one
  // byte each, the length four, the data 65,520.
  const Bytes buffer = Pattern(65520 * 2, 3);
  f.kernel.FlowControl(FlowControlMode::Quick);
  f.kernel.Send(buffer);
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 2u);
  KernelFixture receiver;
  // Both ends need the same MTU, since the receiver checks a frame's size and finds its place with
  // its own.
  receiver.kernel.MTU(65520);
  for (const Bytes& p : f.sent.packets) receiver.kernel.Input(p);
  EXPECT_EQ(Drain(receiver.kernel), std::vector<Bytes>{buffer});
}

// The send window: frames allowed per second, the byte budget, renewal and
// resend times, all on the manual clock.
TEST(LumoKernelTest, NormalWindowLetsOneFrameOutAndOneMorePerAck) {
  KernelFixture f;
  f.kernel.MTU(10);
  const Bytes data = Pattern(50, 1);
  f.kernel.Send(data);  // five frames
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 1u);
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 1u);
  // The Ack frees a place in the window, and Input itself sends the next frame without waiting for
  // Update.
  f.kernel.Input(AckPacket(0, 0, 50));
  ASSERT_EQ(f.sent.packets.size(), 2u);
  EXPECT_EQ(f.sent.packets[1], FramePacket(0, 1, 50, Bytes(data.begin() + 10, data.begin() + 20)));
  // An Ack that removes nothing allows nothing more.
  f.kernel.Input(AckPacket(0, 0, 50));
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 2u);
  // One millisecond short of a second: neither the new window nor the resend may come yet.
  f.clock->Advance(999);
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 2u);
  // The next window starts again at one frame: frame 1, sent at the
  // start and due again exactly now.
  f.clock->Advance(1);
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 3u);
  EXPECT_EQ(f.sent.packets[2], f.sent.packets[1]);
  // The resend used up the new window's one place, so frame 2 still has to wait.
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 3u);
}

TEST(LumoKernelTest, QuickWindowLetsAHundredFramesOutBeforeAnyAck) {
  KernelFixture f;
  f.kernel.MTU(10);
  f.kernel.FlowControl(FlowControlMode::Quick);
  f.kernel.Send(Pattern(1500, 1));  // 150 frames
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 100u);
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 100u);
  // The Ack need not be for the oldest frame; any frame it removes opens one place.
  f.kernel.Input(AckPacket(0, 7, 1500));
  EXPECT_EQ(f.sent.packets.size(), 101u);
}

TEST(LumoKernelTest, ByteBudgetStopsAfterTheFrameThatCrossesIt) {
  KernelFixture f;
  f.kernel.MTU(100);
  f.kernel.FlowControl(FlowControlMode::Quick);
  f.kernel.Send(Pattern(1000, 1));  // ten frames of 105 bytes
  // The budget is tested before a frame, not with the frame added: two frames are still under 250
  // bytes, so a third goes out whole.
  f.kernel.MTPS(250);
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 3u);  // 105, 210, then 315 crosses 250
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 3u);
  // This opens a place in the frame window, but the bytes of this second are already spent.
  f.kernel.Input(AckPacket(0, 0, 1000));
  EXPECT_EQ(f.sent.packets.size(), 3u);
  f.clock->Advance(1000);
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 6u);
}

TEST(LumoKernelTest, UnacknowledgedFramesComeAgainExactlyAtRTO) {
  KernelFixture f;
  // The test spans 400 ms and so stays in one window. Normal would allow a single frame in it and
  // hide the resend.
  f.kernel.FlowControl(FlowControlMode::Quick);
  f.kernel.RTO(200);
  f.kernel.Send(Text("abc"));
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 1u);
  f.clock->Advance(199);
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 1u);
  f.clock->Advance(1);
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 2u);
  EXPECT_EQ(f.sent.packets[1], f.sent.packets[0]);
  f.kernel.Input(AckPacket(0, 0, 3));
  // The Ack took the frame off the list, so a further full RTO brings nothing.
  f.clock->Advance(200);
  f.kernel.Update();
  EXPECT_EQ(f.sent.packets.size(), 2u);
}

TEST(LumoKernelTest, TicksCompareAcrossTheWrapOfTheTickCount) {
  // 256 ticks before the wrap. After 999 ms the count reads 743, and only an unsigned difference,
  // 743 - 0xFFFFFF00, still gives 999.
  auto clock = std::make_shared<Rt::ManualClock>(0xFFFFFF00u);
  LumoKernel kernel(clock);
  SentPackets sent(kernel);
  kernel.FlowControl(FlowControlMode::Quick);
  kernel.RTO(1000);
  kernel.Send(Text("abc"));
  kernel.Update();
  ASSERT_EQ(sent.packets.size(), 1u);
  clock->Advance(999);  // past the wrap
  kernel.Update();
  EXPECT_EQ(sent.packets.size(), 1u);
  clock->Advance(1);
  kernel.Update();
  EXPECT_EQ(sent.packets.size(), 2u);
}

// Receiving.
TEST(LumoKernelTest, PackagesAreDeliveredInOrderByTheInputThatCompletesThem) {
  KernelFixture f;
  f.kernel.MTU(10);
  const Bytes first = Pattern(20, 1), second = Pattern(15, 2);
  f.kernel.Input(FramePacket(0, 0, 20, Bytes(first.begin(), first.begin() + 10)));
  // The last frame comes first here. From length 15 and MTU 10 the kernel knows that index 1 holds
  // 5 bytes.
  f.kernel.Input(FramePacket(1, 1, 15, Bytes(second.begin() + 10, second.end())));
  f.kernel.Input(FramePacket(1, 0, 15, Bytes(second.begin(), second.begin() + 10)));
  // Package 1 is complete by now but has to wait for package 0.
  EXPECT_TRUE(Drain(f.kernel).empty());
  f.kernel.Input(FramePacket(0, 1, 20, Bytes(first.begin() + 10, first.end())));
  EXPECT_EQ(Drain(f.kernel), (std::vector<Bytes>{first, second}));
  // Each frame is acknowledged when it arrives, not when its package is delivered.
  EXPECT_EQ(f.sent.Count(4), 4u);
}

TEST(LumoKernelTest, ARepeatedFrameIsStoredOnceAndAcknowledgedEachTime) {
  KernelFixture f;
  f.kernel.MTU(10);
  const Bytes data = Pattern(20, 1);
  const Bytes frame0 = FramePacket(0, 0, 20, Bytes(data.begin(), data.begin() + 10));
  f.kernel.Input(frame0);
  // Same place, other bytes: the first copy stays.
  Bytes forged = frame0;
  // Changes the last data byte only, so the header still names the same frame.
  forged.back() ^= 0xFF;
  f.kernel.Input(forged);
  f.kernel.Input(FramePacket(0, 1, 20, Bytes(data.begin() + 10, data.end())));
  EXPECT_EQ(Drain(f.kernel), std::vector<Bytes>{data});
  // A repeat of a delivered package: acknowledged, not delivered again.
  f.kernel.Input(frame0);
  EXPECT_TRUE(Drain(f.kernel).empty());
  // One Ack for each Input: frame 0, its forged copy, frame 1, and the repeat after delivery. The
  // last is needed because a sender whose Ack was lost would otherwise go on resending.
  ASSERT_EQ(f.sent.packets.size(), 4u);
  EXPECT_EQ(f.sent.packets[0], AckPacket(0, 0, 20));
  EXPECT_EQ(f.sent.packets[1], AckPacket(0, 0, 20));
  EXPECT_EQ(f.sent.packets[3], AckPacket(0, 0, 20));
}

TEST(LumoKernelTest, ADAckSendsThatPackagesDueFrames) {
  KernelFixture f;
  f.kernel.MTU(10);
  f.kernel.Send(Pattern(30, 1));
  f.kernel.Update();
  ASSERT_EQ(f.sent.packets.size(), 1u);
  f.kernel.Input(AckPacket(0, 0, 30));  // sends frame 1
  ASSERT_EQ(f.sent.packets.size(), 2u);
  // Code 6, then package 0 as a lone count byte. Unlike the Acks around it, it removes no frame
  // and so opens no place.
  f.kernel.Input(Bytes{6, 0});  // window full: nothing
  EXPECT_EQ(f.sent.packets.size(), 2u);
  f.kernel.Input(AckPacket(0, 1, 30));  // sends frame 2
  EXPECT_EQ(f.sent.packets.size(), 3u);
}

TEST(LumoKernelTest, ReceiveProgressOnlyForPackagesOfProgressDataLenAndOncePerSecond) {
  struct Row {
    const char* name;
    std::int32_t length;
    std::size_t reports;
  };
  // The receiver goes by frames times MTU, not by the length: 65,001 bytes need 51 frames, and 51
  // x 1300 = 66,300 reaches the limit although the length does not.
  const Row rows[] = {
      {"50 frames of 1300 stay below 65,535", 65000, 0},
      {"51 frames reach it", 65001, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    KernelFixture f;
    std::vector<RTProgress> reports;
    f.kernel.OnRevdProgress([&](const RTProgress& p) { reports.push_back(p); });
    const Bytes data = Pattern(static_cast<std::size_t>(row.length), 9);
    for (std::int32_t k = 0; k * 1300 < row.length; ++k) {
      const auto begin = data.begin() + k * 1300;
      // The last frame is cut at the end of the data; for 65,001 bytes it holds a single byte.
      const auto end = data.begin() + std::min<std::int32_t>((k + 1) * 1300, row.length);
      f.kernel.Input(FramePacket(0, k, row.length, Bytes(begin, end)));
    }
    // The clock stands still, so the frames after the first fall within the same second and report
    // nothing.
    EXPECT_EQ(reports.size(), row.reports);
    if (!reports.empty()) {
      EXPECT_FLOAT_EQ(reports[0].progress, 1);  // 100 * 1 / 51, the first frame
      EXPECT_EQ(reports[0].state, RTState::Download);
      EXPECT_TRUE(reports[0].name.empty());
    }
    EXPECT_EQ(Drain(f.kernel), std::vector<Bytes>{data});
  }
}

TEST(LumoKernelTest, ReceiveProgressComesAgainAfterASecond) {
  KernelFixture f;
  std::vector<RTProgress> reports;
  f.kernel.OnRevdProgress([&](const RTProgress& p) { reports.push_back(p); });
  f.kernel.MTU(1000);
  const Bytes data = Pattern(70000, 4);
  for (std::int32_t k = 0; k < 70; ++k) {
    // The first frame gave the first report. A second has to pass before the last frame, or its
    // report would be held back.
    if (k == 69) {
      f.clock->Advance(1000);
      f.kernel.Update();  // the kernel's tick moves only with Update
    }
    f.kernel.Input(
        FramePacket(0, k, 70000, Bytes(data.begin() + k * 1000, data.begin() + (k + 1) * 1000)));
  }
  ASSERT_EQ(reports.size(), 2u);
  // 100 * 70 / 70: the last frame makes the package complete, which also changes the state.
  EXPECT_FLOAT_EQ(reports[1].progress, 100);
  EXPECT_EQ(reports[1].state, RTState::Complete);
}

TEST(LumoKernelTest, SendProgressOnlyForPackagesOfAtLeastProgressDataLen) {
  struct Row {
    const char* name;
    std::int32_t length;
    std::size_t reports;
  };
  // The sending side goes by the buffer's length itself: 65,534 bytes also need 51 frames but give
  // no report.
  const Row rows[] = {{"65,534 bytes", 65534, 0}, {"65,535 bytes", 65535, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    KernelFixture f;
    std::vector<RTProgress> reports;
    f.kernel.OnSendProgress([&](const RTProgress& p) { reports.push_back(p); });
    f.kernel.FlowControl(FlowControlMode::Quick);
    f.kernel.Send(Pattern(static_cast<std::size_t>(row.length), 1));
    f.kernel.Update();
    // Rounds up: 65,535 + 1299 is 66,834, and divided by 1300 that gives 51.
    const std::int32_t frames = (row.length + 1299) / 1300;
    // All Acks come at the same tick, so only the first one reports.
    for (std::int32_t k = 0; k < frames; ++k) f.kernel.Input(AckPacket(0, k, row.length));
    ASSERT_EQ(reports.size(), row.reports);
    if (!reports.empty()) {
      // Whole-number division, as in the kernel's report: 100 / 51 is 1, not 1.96.
      EXPECT_FLOAT_EQ(reports[0].progress, 100 * 1 / 51);
      EXPECT_EQ(reports[0].state, RTState::Download);
    }
  }
}

TEST(LumoKernelTest, DisposeStartsBothDirectionsOverAtPackageZero) {
  KernelFixture f;
  f.kernel.RemotePoint(Os::IpEndPoint::Loopback(9000));
  EXPECT_EQ(f.kernel.ToString(), "127.0.0.1:9000");
  f.kernel.FlowControl(FlowControlMode::Quick);
  f.kernel.Send(Text("one"));
  f.kernel.Update();
  // This Ack and the frame below move both directions past package 0; without them the restart
  // could not be seen.
  f.kernel.Input(AckPacket(0, 0, 3));
  f.kernel.Input(FramePacket(0, 0, 1, Text("a")));
  EXPECT_EQ(Drain(f.kernel).size(), 1u);
  // Still queued when Dispose runs, and it must not turn up afterwards.
  f.kernel.Send(Text("two"));
  f.kernel.Dispose();
  EXPECT_EQ(f.kernel.ToString(), "");
  EXPECT_EQ(f.kernel.RemotePoint(), Os::IpEndPoint{});
  // The flow control mode outlives Dispose, while the remote point is reset.
  EXPECT_EQ(f.kernel.FlowControl(), FlowControlMode::Quick);
  f.sent.Take();
  f.kernel.Send(Text("three"));
  f.kernel.Update();
  // The recorder is still bound, so the sender callback outlives Dispose too.
  ASSERT_EQ(f.sent.packets.size(), 1u);
  EXPECT_EQ(f.sent.packets[0], FramePacket(0, 0, 5, Text("three")));
  // The receiving side expects package 0 again too.
  f.kernel.Input(FramePacket(0, 0, 1, Text("b")));
  EXPECT_EQ(Drain(f.kernel), std::vector<Bytes>{Text("b")});
}

TEST(LumoKernelTest, HasSendWhileQueuedOrUnacknowledgedBytesReachMTPS) {
  KernelFixture f;
  f.kernel.MTPS(1000);
  EXPECT_FALSE(f.kernel.HasSend());
  f.kernel.Send(Pattern(999, 1));
  EXPECT_FALSE(f.kernel.HasSend());
  // 999 + 1 reaches the limit of 1000 exactly, and reaching it is enough.
  f.kernel.Send(Pattern(1, 2));
  EXPECT_TRUE(f.kernel.HasSend());
  f.kernel.Update();  // cut: now unacknowledged, with its header
  f.kernel.Update();
  // The first frame alone is enough now: 999 bytes of data and its header come to more than 1000.
  EXPECT_TRUE(f.kernel.HasSend());
  f.kernel.Input(AckPacket(0, 0, 999));
  // With the large frame acknowledged, only the one-byte buffer is left to count.
  EXPECT_FALSE(f.kernel.HasSend());
}

}  // namespace
}  // namespace Net::Test
