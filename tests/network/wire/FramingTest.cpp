/*
 * Pins down the packet format and the rules for reading and writing it, without sockets. The
 * golden tests compare whole packets with fixed bytes, the read tests hand damaged or odd input to
 * the reader, and the write tests check where a batch is cut and what goes into it. Messages go
 * through a WireRig: queued, written by SendBatch into `sent`, then read back into `received`,
 * often by a second rig. Tests that call DataHandle directly skip the packet head and start at the
 * first record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helpers/EncryptHelper.h"
#include "core/stream/BufferPool.h"
#include "core/support/LogRecorder.h"
#include "network/share/NetCmd.h"
#include "network/wire/Framing.h"
#include "support/WireRig.h"

namespace {

using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::Test::Bytes;
using Net::Test::Cat;
using Net::Test::Repeat;
using Net::Test::WireRig;
using Net::Wire::Framing;
using Transport = Net::Wire::Framing::Transport;

// Writer and reader agree with fixed bytes in both directions.
TEST(FramingGoldenTest, RawRecordsDatagramsAndFramesHaveTheirExactBytes) {
  struct Row {
    const char* name;
    Transport transport;
    std::uint8_t cmd;
    Bytes body;
    Bytes packet;
  };
  // 300 is 0x012C, so this record has count byte 2 and then 2C 01, low byte first. An empty body
  // has count byte 0 and no length bytes.
  const Bytes body300 = Repeat(300, 0x5A);
  const Row rows[] = {
      {"empty raw record", Transport::Udp, 9, {}, {0, 0x4A, 9, 0x00}},
      {"300-byte body", Transport::Udp, 12, body300,
       Cat({{0, 0x4A, 12, 0x02, 0x2C, 0x01}, body300})},
      {"datagram", Transport::Udp, 12, {1, 2, 3}, {0xA4, 0x4A, 0x0C, 0x01, 0x03, 0x01, 0x02, 0x03}},
      {"tcp frame",
       Transport::Tcp,
       12,
       {1, 2, 3},
       {0x07, 0x00, 0x00, 0x00, 0xB6, 0x4A, 0x0C, 0x01, 0x03, 0x01, 0x02, 0x03}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WireRig rig(row.transport);
    rig.QueueRaw(row.cmd, row.body);
    rig.SendBatch(1);
    ASSERT_EQ(rig.sent.size(), 1u);
    Bytes want = row.packet;
    // Rows that start with 0 borrow the check byte from the writer, so they fix the record bytes
    // alone; the other rows fix the head too.
    if (row.transport == Transport::Udp && want[0] == 0) want[0] = rig.sent[0][0];  // CRC aside
    EXPECT_EQ(rig.sent[0], want);

    // Reads the expected bytes, not the sent ones, so the reader is held to the format even when
    // the writer departs from it.
    rig.Read(want);
    ASSERT_EQ(rig.received.size(), 1u);
    EXPECT_FALSE(rig.received[0].kernel);
    EXPECT_EQ(rig.received[0].cmd, row.cmd);
    EXPECT_EQ(rig.received[0].body, row.body);
  }
}

TEST(FramingGoldenTest, Md5HeadsAreTheScrambledDigestOfTheRecords) {
  // Computed once from the writer with Password 123456789 and kept: both
  // ends of a connection must produce exactly these bytes.
  const Bytes records = {0x4A, 0x0C, 0x01, 0x03, 0x01, 0x02, 0x03};
  const Bytes kRecordsMd5 = {0x37, 0xE2, 0x53, 0x5A, 0x8C, 0xBB, 0xF8, 0x3B,
                             0x8B, 0x07, 0x7D, 0xDA, 0x9C, 0xA3, 0x8B, 0x69};
  struct Row {
    Transport transport;
    std::size_t head;
  };
  // With MD5 on, the UDP head is the 16-byte digest by itself. The TCP head is 5 bytes of length
  // and check byte plus the digest, 21 in all.
  for (const Row row : {Row{Transport::Udp, 16}, Row{Transport::Tcp, 21}}) {
    SCOPED_TRACE(row.head);
    WireRig rig(row.transport);
    rig.framing.MD5CRC(true);
    rig.framing.Password = 123456789;
    EXPECT_EQ(rig.framing.frame, static_cast<std::int32_t>(row.head));
    rig.QueueRaw(12, {1, 2, 3});
    rig.SendBatch(1);
    ASSERT_EQ(rig.sent.size(), 1u);
    const Bytes& packet = rig.sent[0];
    ASSERT_EQ(packet.size(), row.head + records.size());
    EXPECT_EQ(Bytes(packet.begin() + static_cast<std::ptrdiff_t>(row.head), packet.end()), records);
    // The digest sits right before the records on both transports, so it is found by counting back
    // from the end of the packet.
    const Bytes digest(packet.end() - static_cast<std::ptrdiff_t>(records.size()) - 16,
                       packet.end() - static_cast<std::ptrdiff_t>(records.size()));
    EXPECT_EQ(digest, (Bytes{0xB8, 0x0F, 0xF1, 0xC0, 0x75, 0x69, 0x0C, 0x21, 0x18, 0xC0, 0x1D, 0xD7,
                             0x8F, 0x1B, 0x74, 0xF5}));
    // ToDecrypt works in place, so it gets a copy. Both transports must give the same digest,
    // which means that the TCP length bytes are not part of what is hashed.
    Bytes plain = digest;
    Net::Helper::EncryptHelper::ToDecrypt(123456789, plain);
    EXPECT_EQ(plain, kRecordsMd5);
    rig.Read(packet);
    ASSERT_EQ(rig.received.size(), 1u);
    EXPECT_EQ(rig.received[0].body, (Bytes{1, 2, 3}));

    // Another password's peer rejects it.
    Net::Test::LogRecorder log;
    // This peer keeps its default Password, so the scrambled digest does not match and the packet
    // is refused with one log line.
    WireRig other(row.transport);
    other.framing.MD5CRC(true);
    other.Read(packet);
    EXPECT_TRUE(other.received.empty());
    EXPECT_EQ(log.CountStartingWith("[7]MD5CRC校验失败!"), 1);
  }
  // Switching MD5 off must take the 16 digest bytes out of the head size again, from 21 back to 5.
  WireRig rig(Transport::Tcp);
  rig.framing.MD5CRC(true);
  rig.framing.MD5CRC(false);
  EXPECT_EQ(rig.framing.frame, 5);
}

TEST(FramingReadTest, BadCheckByteDropsOneDatagramAndTheNextIsRead) {
  Net::Test::LogRecorder log;
  WireRig rig(Transport::Udp);
  // The matching check byte for these records is 0xA4, so a single changed bit is enough to refuse
  // the datagram.
  rig.Read({0xA5, 0x4A, 0x0C, 0x01, 0x03, 0x01, 0x02, 0x03});
  EXPECT_TRUE(rig.received.empty());
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[7]CRC校验失败!"}));
  // Each datagram stands alone: a refused one leaves nothing behind that could affect the next,
  // unlike a bad head in a TCP stream.
  rig.Read({0xA4, 0x4A, 0x0C, 0x01, 0x03, 0x01, 0x02, 0x03});
  EXPECT_EQ(rig.received.size(), 1u);
  rig.Read({});  // shorter than its head: dropped without a word
  EXPECT_EQ(log.Texts().size(), 1u);
}

// The head check alone agrees with the reader and logs nothing.
TEST(FramingReadTest, CheckHeadPassesExactlyTheDatagramsTheReaderAccepts) {
  Net::Test::LogRecorder log;
  for (const bool md5 : {false, true}) {
    SCOPED_TRACE(md5);
    WireRig rig(Transport::Udp);
    rig.framing.MD5CRC(md5);
    rig.QueueRaw(12, {1, 2, 3});
    rig.SendBatch(1);
    ASSERT_EQ(rig.sent.size(), 1u);
    const Bytes good = rig.sent[0];
    Bytes badHead = good;
    badHead[0] ^= 0x01;
    // A changed record byte must fail as well, because the check byte and the digest both cover
    // the records.
    Bytes badBody = good;
    badBody.back() ^= 0x01;
    struct Row {
      const char* name;
      Bytes datagram;
      bool passes;
    };
    // The short row is one byte under the head size: 15 of 16 bytes with MD5, 0 of 1 without.
    for (const Row& row : {Row{"as written", good, true}, Row{"head changed", badHead, false},
                           Row{"body changed", badBody, false},
                           Row{"shorter than its head", Bytes(md5 ? 15 : 0, 0), false}}) {
      SCOPED_TRACE(row.name);
      auto bytes = Net::System::MakeSharedBytes(row.datagram);
      Net::System::Segment segment(bytes, false);
      segment.Position = 0;
      segment.Count = static_cast<std::int32_t>(row.datagram.size());
      EXPECT_EQ(rig.framing.CheckHead(segment), row.passes);
    }
  }
  EXPECT_TRUE(log.Texts().empty());
}

// Records after a malformed one are never read; those before it are.
TEST(FramingReadTest, MalformedRecordsEndTheReadingWithoutMovingBack) {
  struct Row {
    const char* why;
    Bytes tail;
    int logged;
  };
  // The length F0 FF FF FF is -16 as a signed number; added to the cursor, it would move the
  // reading back over earlier bytes. Only a kind byte other than 0x44 (D) or 0x4A (J) is logged;
  // the other rows end the reading silently.
  const Row rows[] = {
      {"kind byte neither D nor J", {0x41, 0x0C, 0x00}, 1},
      {"no count byte", {0x4A, 0x0C}, 0},
      {"count byte above 4", {0x4A, 0x0C, 0x05, 1, 0, 0, 0, 0}, 0},
      {"length bytes past the end", {0x4A, 0x0C, 0x03, 0x01}, 0},
      {"4-byte length with its top bit set", {0x4A, 0x0C, 0x04, 0xF0, 0xFF, 0xFF, 0xFF, 1}, 0},
      {"body past the end", {0x4A, 0x0C, 0x01, 0x09, 1, 2}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    Net::Test::LogRecorder log;
    WireRig rig(Transport::Udp);
    // The bytes have no packet head. Each malformed tail sits between two good records, of which
    // the first must arrive and the last must not.
    Net::System::Segment segment(
        Net::System::MakeSharedBytes(Cat({{0x4A, 0x01, 0x00}, row.tail, {0x4A, 0x02, 0x00}})),
        false);
    rig.framing.DataHandle(segment);
    ASSERT_EQ(rig.received.size(), 1u);
    EXPECT_EQ(rig.received[0].cmd, 1);
    EXPECT_EQ(static_cast<int>(log.Lines().size()), row.logged);
    if (row.logged) {
      EXPECT_EQ(log.Texts()[0], "[7][可忽略]协议出错!");
    }
    // The first record is 3 bytes long, so a cursor below 3 would have gone back into a record
    // already handled.
    EXPECT_GE(segment.Position, 3);
  }
}

TEST(FramingReadTest, AThrowingHandlerIsLoggedAndTheNextRecordIsRead) {
  Net::Test::LogRecorder log;
  WireRig rig(Transport::Udp);
  // Copied before the hook is replaced, so the new handler can still pass messages on to the rig.
  auto keep = rig.framing.hooks().handler;
  rig.framing.hooks().handler = [&](RPCModel& model, Net::System::Segment& segment) {
    // Cmd 1 throws before it reaches the rig, so `received` holds just the second record, while
    // the log holds the exception's type and message.
    if (model.cmd == 1) throw Net::Rt::InvalidOperationException("boom");
    keep(model, segment);
  };
  Net::System::Segment segment(
      Net::System::MakeSharedBytes({0x4A, 0x01, 0x00, 0x4A, 0x02, 0x01, 0x01, 0x07}), false);
  rig.framing.DataHandle(segment);
  ASSERT_EQ(rig.received.size(), 1u);
  EXPECT_EQ(rig.received[0].body, (Bytes{7}));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"System.InvalidOperationException: boom"}));
}

TEST(FramingReadTest, CallsAreDecodedExceptRelaysOnTheServerAndFailuresAreSkipped) {
  for (const bool server : {false, true}) {
    SCOPED_TRACE(server ? "server" : "client");
    WireRig rig(Transport::Udp, server);
    // Builds the name from the body byte, so 5 gives "f5", and reports an error for an empty body.
    // That error is why the third record reaches no handler.
    rig.framing.hooks().deserializeRpc = [](const Net::System::SharedBytes& bytes, int index,
                                            int count) {
      Net::Share::FuncData call;
      call.error = count == 0;
      if (count > 0) call.name = "f" + std::to_string((*bytes)[static_cast<std::size_t>(index)]);
      call.hash = 77;
      return call;
    };
    Net::System::Segment segment(
        Net::System::MakeSharedBytes({0x44, NetCmd::CallRpc, 0x01, 0x01, 0x05,  // decoded
                                      0x44, NetCmd::SceneRT, 0x01, 0x01, 0x06,  // relay
                                      0x44, NetCmd::CallRpc, 0x00}),            // decode error
        false);
    rig.framing.DataHandle(segment);
    ASSERT_EQ(rig.received.size(), 2u);
    EXPECT_EQ(rig.received[0].func, "f5");
    EXPECT_EQ(rig.received[0].hash, 77);
    EXPECT_TRUE(rig.received[1].kernel);
    // A server leaves the relayed call undecoded, so its name stays empty and the body is what can
    // be forwarded. A client decodes the same record to "f6".
    EXPECT_EQ(rig.received[1].func, server ? "" : "f6");  // forwarded with its body as it came
    EXPECT_EQ(rig.received[1].body, (Bytes{6}));
  }
}

TEST(FramingWriteTest, TheMtuBoundSendsAHeadOnlyDatagramOnTheClientOnly) {
  for (const bool server : {false, true}) {
    SCOPED_TRACE(server ? "server" : "client");
    WireRig rig(Transport::Udp, server);
    rig.QueueRaw(12, Repeat(1290, 1));  // 0 + 1 + 1290 + 15 >= 1300 at once
    rig.QueueRaw(12, Repeat(10, 2));
    // One run can send several packets: WriteDataBody passes finished datagrams to sendByteData
    // itself, and SendBatch sends what remains after it.
    rig.SendBatch(10);
    // Client: the head alone, then each message; the server skips the head.
    ASSERT_EQ(rig.sent.size(), server ? 2u : 3u);
    if (!server) {
      EXPECT_EQ(rig.sent[0].size(), 1u);  // only the head
    }
    // The reader takes the opposite role. The head-only datagram holds no record, so it adds
    // nothing to `received`.
    WireRig reader(Transport::Udp, !server);
    for (const Bytes& packet : rig.sent) reader.Read(packet);
    ASSERT_EQ(reader.received.size(), 2u);
    EXPECT_EQ(reader.received[0].body.size(), 1290u);
    EXPECT_EQ(reader.received[1].body, Repeat(10, 2));
  }
}

TEST(FramingWriteTest, BatchesStopAtPackageLengthOrBigDataAndKeepQueueOrder) {
  WireRig rig(Transport::Udp);
  // Caps a batch at 3 messages although 100 are asked for. The raised MTU keeps size from cutting
  // a batch, which leaves the message count and bigData as the limits under test.
  rig.framing.PackageLength = 3;
  rig.framing.MTU = 1 << 20;
  for (std::uint8_t i = 0; i < 5; ++i) rig.QueueRaw(i, {i});
  rig.QueueRaw(5, Repeat(40000, 5), true);
  rig.QueueRaw(6, {6});
  rig.SendBatch(100);  // 0, 1, 2
  rig.SendBatch(100);  // 3, 4, 5 (bigData also ends here)
  rig.SendBatch(100);  // 6
  ASSERT_EQ(rig.sent.size(), 3u);
  WireRig reader(Transport::Udp);
  std::vector<std::size_t> perPacket;
  for (const Bytes& packet : rig.sent) {
    const std::size_t before = reader.received.size();
    reader.Read(packet);
    perPacket.push_back(reader.received.size() - before);
  }
  EXPECT_EQ(perPacket, (std::vector<std::size_t>{3, 3, 1}));
  for (std::uint8_t i = 0; i < 7; ++i) EXPECT_EQ(reader.received[i].cmd, i);
  EXPECT_EQ(reader.received[5].body.size(), 40000u);

  // bigData ends the batch after the first message, though the count and the MTU both leave room
  // for the second.
  WireRig big(Transport::Udp);
  big.QueueRaw(1, {1}, true);
  big.QueueRaw(2, {2});
  big.SendBatch(100);
  big.SendBatch(100);
  EXPECT_EQ(big.sent.size(), 2u);
}

TEST(FramingWriteTest, StreamGrowsIntoALargerPooledSegmentKeepingWhatItHeld) {
  WireRig rig(Transport::Tcp);
  rig.QueueRaw(1, {1, 2});
  rig.QueueRaw(2, Repeat(200'000, 9));  // larger than the default 64 KiB segment
  // 256 bytes cannot hold the large body, so WriteDataBody must put a larger segment in `stream`
  // and carry over the head and the first record. Packing and returning to the pool therefore go
  // through `stream` as it stands after the call, not through a pointer saved earlier.
  Net::System::SegmentPtr stream = Net::System::BufferPool::Take(256);
  rig.framing.MTU = 1 << 30;
  rig.framing.WriteDataHead(*stream);
  rig.framing.WriteDataBody(stream, rig.queue, 2, true);
  EXPECT_GE(stream->Buffer->size(), 200'000u);
  const Bytes frame = rig.framing.PackData(*stream);
  Net::System::BufferPool::Push(stream);
  rig.Read(frame);
  ASSERT_EQ(rig.received.size(), 2u);
  EXPECT_EQ(rig.received[0].body, (Bytes{1, 2}));
  EXPECT_EQ(rig.received[1].body, Repeat(200'000, 9));
}

TEST(FramingWriteTest, ACallThatEncodesToNothingIsLeftOut) {
  WireRig rig(Transport::Udp);
  rig.framing.hooks().serializeRpc = [](const RPCModel& model) {
    return model.func == "empty" ? Bytes{} : Bytes{0xEE};
  };
  // A call whose encoding is empty is dropped whole, while a raw message with an empty body is
  // still written, as 4A 0C 00. The comparison below starts after the check byte.
  rig.queue.Enqueue(RPCModel(1, std::string("empty"), {}));
  rig.queue.Enqueue(RPCModel(1, std::string("full"), {}));
  rig.QueueRaw(12, {});
  rig.SendBatch(10);
  ASSERT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(Bytes(rig.sent[0].begin() + 1, rig.sent[0].end()),
            (Bytes{0x44, 1, 0x01, 0x01, 0xEE, 0x4A, 12, 0x00}));
}

}  // namespace

namespace {

TEST(FramingWriteTest, AReliableBatchHasNoHeadAndNoMtuBound) {
  WireRig rig(Transport::Udp);
  rig.QueueRaw(15, Repeat(3000, 4));  // well past the MTU, still one batch
  rig.QueueRaw(15, {5});
  Net::System::SegmentPtr stream = Net::System::BufferPool::Take();
  // Without a WriteDataHead call the records start at byte 0. The first body's length, 3000, is
  // 0x0BB8 and is written as B8 0B. With the reliable flag set, no packet is sent from inside this
  // call.
  rig.framing.WriteDataBody(stream, rig.queue, rig.framing.PackageLength, true);
  EXPECT_TRUE(rig.sent.empty());
  const Bytes batch = stream->ToArray();
  Net::System::BufferPool::Push(stream);
  EXPECT_EQ(Bytes(batch.begin(), batch.begin() + 5), (Bytes{0x4A, 15, 0x02, 0xB8, 0x0B}));

  Net::System::Segment delivered(Net::System::MakeSharedBytes(batch), false);
  rig.framing.DataHandle(delivered);  // read from its first byte
  ASSERT_EQ(rig.received.size(), 2u);
  EXPECT_EQ(rig.received[0].body, Repeat(3000, 4));
  EXPECT_EQ(rig.received[1].body, (Bytes{5}));
}

}  // namespace
