/*
 * Drives TcpHelloReader with chosen bytes and made-up millisecond ticks, so no socket or real
 * clock takes part. A reader is built with the tick of its acceptance; Feed passes it bytes and a
 * time, Poll a time alone, and both answer Gathering, Complete or Failed. User id, token and
 * remainder are looked at after Complete. Concat joins the shared byte constants into streams, so
 * the table, split and timeout tests work on the same hello.
 */
#include "network/server/TcpHelloReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Net::Server::TcpHelloReader;
using Status = TcpHelloReader::Status;
using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A count byte of 2, then the id with its low byte first: 0x10 + 0x27 * 256 = 16 + 9984 = 10000.
const Bytes kUid10000 = {0x02, 0x10, 0x27};
// The second byte is the token's length, 16. With 0x0F in its place the table below expects no
// token and both bytes back in the remainder.
const Bytes kTokenHead = {0x01, 0x10};
// Sixteen different values, 0xA0 to 0xAF, so a lost, repeated or swapped byte shows in the
// comparison.
Bytes TokenBytes() {
  Bytes t(16);
  for (int i = 0; i < 16; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0xA0 + i);
  return t;
}
// The start of an old client's first frame: length 12, its check byte, ...
const Bytes kFrameStart = {0x0C, 0x00, 0x00, 0x00, 0x5E, 0x4A, 0x08};

constexpr std::uint32_t kAccepted = 1000;

TEST(TcpHelloReaderTest, ReadsTheHellosThatArriveInOneRead) {
  struct Case {
    const char* name;
    Bytes bytes;
    Status status;
    std::int32_t userId;
    bool token;
    Bytes remainder;
  };
  // An id of 0 completes at once, with no wait for a token. In the four-byte row 78 56 34 12 gives
  // 0x12345678, and the 0x07 behind it cannot begin a token, so the hello ends there and that byte
  // is handed back.
  const Case cases[] = {
      {"new client", {0x00}, Status::Complete, 0, false, {}},
      {"new client, frames behind", Concat({{0x00}, kFrameStart}), Status::Complete, 0, false,
       kFrameStart},
      {"user id and token",
       Concat({kUid10000, kTokenHead, TokenBytes()}),
       Status::Complete,
       10000,
       true,
       {}},
      {"token, frames behind", Concat({kUid10000, kTokenHead, TokenBytes(), kFrameStart}),
       Status::Complete, 10000, true, kFrameStart},
      // An old client's hello: its frames follow the user id at once.
      {"old client, frame behind", Concat({kUid10000, kFrameStart}), Status::Complete, 10000, false,
       kFrameStart},
      {"a byte array of another length",
       Concat({kUid10000, {0x01, 0x0F}}),
       Status::Complete,
       10000,
       false,
       {0x01, 0x0F}},
      {"non-minimal zero", {0x01, 0x00}, Status::Complete, 0, false, {}},
      {"four-byte user id",
       {0x04, 0x78, 0x56, 0x34, 0x12, 0x07},
       Status::Complete,
       0x12345678,
       false,
       {0x07}},
      // Not a hello of any client: closed.
      {"count byte 5", {0x05, 1, 2, 3, 4, 5}, Status::Failed, 0, false, {}},
      {"count byte 255", {0xFF}, Status::Failed, 0, false, {}},
      // Waiting for the rest.
      {"empty", {}, Status::Gathering, 0, false, {}},
      {"user id cut short", {0x02, 0x10}, Status::Gathering, 0, false, {}},
      {"token cut short",
       Concat({kUid10000, kTokenHead, {1, 2, 3}}),
       Status::Gathering,
       10000,
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcpHelloReader reader(kAccepted);
    ASSERT_EQ(reader.Feed(c.bytes, kAccepted + 5), c.status);
    // Rows that gather or fail stop here, so the 10000 in the last row is not compared.
    if (c.status != Status::Complete) continue;
    EXPECT_EQ(reader.UserId(), c.userId);
    EXPECT_EQ(reader.HasToken(), c.token);
    if (c.token) {
      EXPECT_EQ(Bytes(reader.GetToken().begin(), reader.GetToken().end()), TokenBytes());
    }
    EXPECT_EQ(Bytes(reader.Remainder().begin(), reader.Remainder().end()), c.remainder);
  }
}

TEST(TcpHelloReaderTest, EverySplitIntoThreeReadsGivesTheSameHello) {
  const Bytes stream = Concat({kUid10000, kTokenHead, TokenBytes(), kFrameStart});
  // The stream has 3 + 2 + 16 + 7 = 28 bytes, and equal cuts make empty reads. With a = 21 the
  // first read holds the whole hello, so the later reads must still answer Complete and add their
  // 7 bytes to the remainder.
  for (std::size_t a = 0; a <= stream.size(); ++a) {
    for (std::size_t b = a; b <= stream.size(); ++b) {
      SCOPED_TRACE(testing::Message() << "cuts at " << a << " and " << b);
      TcpHelloReader reader(kAccepted);
      const std::span<const std::uint8_t> all(stream);
      // The status of the first two reads depends on the cuts, so just the last one is checked.
      reader.Feed(all.subspan(0, a), kAccepted + 1);
      reader.Feed(all.subspan(a, b - a), kAccepted + 2);
      ASSERT_EQ(reader.Feed(all.subspan(b), kAccepted + 3), Status::Complete);
      EXPECT_EQ(reader.UserId(), 10000);
      ASSERT_TRUE(reader.HasToken());
      EXPECT_EQ(Bytes(reader.GetToken().begin(), reader.GetToken().end()), TokenBytes());
      EXPECT_EQ(Bytes(reader.Remainder().begin(), reader.Remainder().end()), kFrameStart);
    }
  }
}

TEST(TcpHelloReaderTest, TheTokenIsAwaited200MsAfterTheUserIdThenTheHelloIsAnOldClients) {
  struct Case {
    const char* name;
    Bytes afterUserId;
  };
  const Case cases[] = {
      {"nothing after the user id", {}},
      {"the token's first byte", {0x01}},
      {"the token cut short", Concat({kTokenHead, {1, 2, 3, 4}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcpHelloReader reader(kAccepted);
    // The id comes 3 s after acceptance, at tick 4000, which keeps the token's deadline of 4200
    // apart from the connection's own at 11000.
    const std::uint32_t uidAt = kAccepted + 3000;
    ASSERT_EQ(reader.Feed(kUid10000, uidAt), Status::Gathering);
    ASSERT_EQ(reader.Feed(c.afterUserId, uidAt + 50), Status::Gathering);
    // Bytes that came 50 ms after the id do not extend the wait: it is still 4200, not 4250.
    EXPECT_EQ(reader.Deadline(), uidAt + 200);
    EXPECT_EQ(reader.Poll(uidAt + 199), Status::Gathering);
    ASSERT_EQ(reader.Poll(uidAt + 200), Status::Complete);
    EXPECT_EQ(reader.UserId(), 10000);
    EXPECT_FALSE(reader.HasToken());
    // What came after the user id is the old client's stream.
    EXPECT_EQ(Bytes(reader.Remainder().begin(), reader.Remainder().end()), c.afterUserId);
  }
}

TEST(TcpHelloReaderTest, AConnectionWithoutAWholeUserIdIn10SecondsFails) {
  TcpHelloReader silent(kAccepted);
  // The deadline itself counts as expired: 10999 still gathers, 11000 fails.
  EXPECT_EQ(silent.Poll(kAccepted + 9999), Status::Gathering);
  EXPECT_EQ(silent.Poll(kAccepted + 10000), Status::Failed);

  TcpHelloReader cutShort(kAccepted);
  cutShort.Feed(Bytes{0x02, 0x10}, kAccepted + 10);
  EXPECT_EQ(cutShort.Poll(kAccepted + 10000), Status::Failed);

  // Bytes that come after the deadline do not save the connection.
  TcpHelloReader late(kAccepted);
  // A lone 0x00 is a whole hello, as the table shows, so the failure here can come from the time
  // alone.
  EXPECT_EQ(late.Feed(Bytes{0x00}, kAccepted + 10000), Status::Failed);

  // A user id just in time still gets its token wait.
  TcpHelloReader justInTime(kAccepted);
  // The id at tick 10990 moves the deadline to 11190. The poll at 11100 is past the connection's
  // first limit of 11000 and must still gather.
  EXPECT_EQ(justInTime.Feed(kUid10000, kAccepted + 9990), Status::Gathering);
  EXPECT_EQ(justInTime.Poll(kAccepted + 10100), Status::Gathering);
  EXPECT_EQ(justInTime.Feed(Concat({kTokenHead, TokenBytes()}), kAccepted + 10150),
            Status::Complete);
  EXPECT_TRUE(justInTime.HasToken());
}

TEST(TcpHelloReaderTest, DeadlinesHoldAcrossTheTickCountsWrap) {
  // The start lies 4096 ticks before the wrap, so the deadline falls on tick 10000 - 4096 = 5904,
  // a smaller number than the start.
  const std::uint32_t accepted = 0xFFFF'F000u;
  TcpHelloReader reader(accepted);
  EXPECT_EQ(reader.Poll(accepted + 9999), Status::Gathering);  // past the wrap
  EXPECT_EQ(reader.Poll(accepted + 10000), Status::Failed);
}

}  // namespace
