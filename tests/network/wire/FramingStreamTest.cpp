/*
 * Drives the TCP stream reader with frames that are cut, joined or damaged, and checks what it
 * hands on and what it holds back. FrameOf makes real frames with the rig's writer, and Feed
 * passes bytes to the rig's reader as chunks. Between chunks the unfinished bytes live in the
 * fixture's state, so the order of the Feed calls matters. Feed's result tells whether the stream
 * is still in step with the frame borders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helpers/CRCHelper.h"
#include "core/stream/BufferPool.h"
#include "core/support/LogRecorder.h"
#include "network/wire/Framing.h"
#include "network/wire/TcpStreamState.h"
#include "support/WireRig.h"

namespace {

using Net::System::BufferPool;
using Net::System::SegmentPtr;
using Net::Test::Bytes;
using Net::Test::Cat;
using Net::Test::Repeat;
using Net::Test::WireRig;
using Net::Wire::TcpStreamState;
using Transport = Net::Wire::Framing::Transport;

// One TCP frame of one raw record per body.
Bytes FrameOf(WireRig& rig, std::uint8_t cmd, const Bytes& body) {
  // The reliable flag lifts the MTU bound, so the record leaves in one packet. That packet is then
  // taken off `sent`, which keeps helper frames out of it.
  rig.QueueRaw(cmd, body);
  rig.SendBatch(1, true);
  Bytes frame = rig.sent.back();
  rig.sent.pop_back();
  return frame;
}

class FramingStreamTest : public ::testing::Test {
 protected:
  // Hands the bytes to the stream reader as one pooled chunk.
  bool Feed(const Bytes& bytes) {
    // One byte more than needed, so an empty input still asks for a buffer of one byte. Count, not
    // the buffer's size, marks where the data ends.
    SegmentPtr chunk = BufferPool::Take(static_cast<std::int32_t>(bytes.size()) + 1);
    std::copy(bytes.begin(), bytes.end(), chunk->Buffer->begin());
    chunk->Count = static_cast<std::int32_t>(bytes.size());
    const bool inStep = rig.framing.ResolveBuffer(state, chunk);
    // The chunk returns to the pool at once, so the state must hold its own copy of a cut frame's
    // bytes.
    BufferPool::Push(chunk);
    return inStep;
  }

  WireRig rig{Transport::Tcp};
  TcpStreamState state{1024};
};

TEST_F(FramingStreamTest, OneAndAHalfFramesHoldTheHalfUntilTheNextChunk) {
  const Bytes a = FrameOf(rig, 1, Repeat(10, 1));
  const Bytes b = FrameOf(rig, 2, Repeat(300, 2));
  const Bytes both = Cat({a, b});
  // Frame a is 19 bytes (head 5, record head 4, body 10) and b is 310 (5 + 5 + 300). The cut falls
  // at 174, so 155 bytes of b are held while its length field says 305.
  const std::size_t cut = a.size() + b.size() / 2;
  EXPECT_TRUE(Feed(Bytes(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(cut))));
  ASSERT_EQ(rig.received.size(), 1u);
  EXPECT_EQ(state.stack, 1);
  EXPECT_EQ(state.stackCount, static_cast<std::int32_t>(b.size()) - 5);  // its length field
  EXPECT_EQ(state.stackIndex, static_cast<std::int32_t>(b.size() / 2));
  EXPECT_TRUE(Feed(Bytes(both.begin() + static_cast<std::ptrdiff_t>(cut), both.end())));
  ASSERT_EQ(rig.received.size(), 2u);
  EXPECT_EQ(rig.received[1].body, Repeat(300, 2));
  EXPECT_EQ(state.stack, 0);
}

TEST_F(FramingStreamTest, APartialHeadIsHeldWithNoLengthAndCompletedLater) {
  const Bytes a = FrameOf(rig, 7, {1, 2, 3});
  EXPECT_TRUE(Feed(Bytes(a.begin(), a.begin() + 3)));
  EXPECT_EQ(state.stack, 1);
  EXPECT_EQ(state.stackCount, 0);
  EXPECT_EQ(state.stackIndex, 3);
  EXPECT_TRUE(rig.received.empty());
  EXPECT_TRUE(Feed(Bytes(a.begin() + 3, a.end())));
  ASSERT_EQ(rig.received.size(), 1u);
  EXPECT_EQ(rig.received[0].body, (Bytes{1, 2, 3}));
}

TEST_F(FramingStreamTest, AFrameFailingItsMd5IsSkippedAndTheNextIsRead) {
  Net::Test::LogRecorder log;
  rig.framing.MD5CRC(true);
  Bytes bad = FrameOf(rig, 1, {1});
  // Changes the last body byte and leaves the length intact, so the reader can still find where
  // the next frame starts.
  bad.back() ^= 0xFF;
  const Bytes good = FrameOf(rig, 2, {2});
  EXPECT_TRUE(Feed(Cat({bad, good})));
  ASSERT_EQ(rig.received.size(), 1u);
  EXPECT_EQ(rig.received[0].cmd, 2);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[7]MD5CRC校验失败!"}));
}

TEST_F(FramingStreamTest, ABadHeadPutsTheStreamOutOfStepAndDropsWhatWasHeld) {
  struct Row {
    const char* why;
    Bytes head;
    const char* logged;
  };
  const Row rows[] = {
      {"check byte of the length wrong", {3, 0, 0, 0, 0x00}, "[7]CRC校验失败!"},
      {"negative length",
       {0xFF, 0xFF, 0xFF, 0xFF, 0},
       "[7]数据被拦截修改或数据量太大: size:-1，如果想传输大数据，请设置PackageSize属性"},
      {"length above PackageSize",
       {0x01, 0x00, 0x50, 0x00, 0},
       "[7]数据被拦截修改或数据量太大: size:5242881，如果想传输大数据，请设置PackageSize属性"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    Net::Test::LogRecorder log;
    rig.received.clear();
    state = TcpStreamState(16);
    Bytes head = row.head;
    // The two size rows get a matching check byte, so that the length alone is at fault.
    if (head[4] == 0 && std::string(row.why) != "check byte of the length wrong")
      head[4] = Net::Helper::CRCHelper::CRC8(head, 0, 4);
    // The head arrives cut, so its first bytes are held, then the rest.
    const Bytes rest = Cat({Bytes(head.begin() + 3, head.end()), FrameOf(rig, 2, {2})});
    EXPECT_TRUE(Feed(Bytes(head.begin(), head.begin() + 3)));
    EXPECT_EQ(state.stack, 1);
    // The good frame behind the bad head is given up too: without a usable length, nothing tells
    // where it starts.
    EXPECT_FALSE(Feed(rest));
    EXPECT_EQ(state.stack, 0);
    EXPECT_TRUE(rig.received.empty());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{row.logged}));
  }
}

TEST_F(FramingStreamTest, ProgressOfALargeFrameIsReportedInWholePercents) {
  std::vector<float> seen;
  rig.framing.hooks().revdProgress = [&](const Net::Share::RTProgress& p) {
    EXPECT_EQ(p.state, Net::Share::RTState::Sending);
    seen.push_back(p.progress);
  };
  // 100 × 22 MB overflows 32 bits; the percent must still be 73.
  rig.framing.PackageSize = 40'000'000;
  // The 22,000,000 bytes fed include the 5-byte head. 22 of 30 million is 73.3 percent, and 100 ×
  // 22,000,000 is above 2,147,483,647, the largest signed 32-bit value.
  Bytes start = {0x80, 0xC3, 0xC9, 0x01, 0};  // length 30,000,000
  start[4] = Net::Helper::CRCHelper::CRC8(start, 0, 4);
  start.resize(22'000'000, 0x4A);
  EXPECT_TRUE(Feed(start));
  EXPECT_TRUE(Feed({0x4A}));
  // The second chunk adds one byte and stays within 73 percent, so both chunks together give a
  // single report.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 73.0f);
  // The held buffer follows the bytes received, not the 30,000,000 announced.
  EXPECT_LE(state.StackStream.size(), 22'000'001u);
}

}  // namespace
