#include "network/server/TcpOutputBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/os/IpEndPoint.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"

namespace {

using Net::Server::TcpOutputBuffer;
using Result = TcpOutputBuffer::SendResult;
using Bytes = std::vector<std::uint8_t>;

// A socket whose room the test sets: it takes up to `room` bytes, then
// none (-1) until given more.
struct FakeSocket {
  Bytes wire;
  std::size_t room = SIZE_MAX;
  int calls = 0;
  int operator()(const std::uint8_t* data, int count) {
    ++calls;
    if (room == 0) return -1;
    const std::size_t taken = std::min(room, static_cast<std::size_t>(count));
    wire.insert(wire.end(), data, data + taken);
    if (room != SIZE_MAX) room -= taken;
    return static_cast<int>(taken);
  }
};

Bytes Frame(std::uint8_t tag, std::size_t size) { return Bytes(size, tag); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(TcpOutputBufferTest, AFrameGoesStraightToAWritableSocket) {
  TcpOutputBuffer buffer(100);
  FakeSocket socket;
  EXPECT_EQ(buffer.Send(Frame(1, 40), socket), Result::Sent);
  EXPECT_FALSE(buffer.HasPending());
  EXPECT_EQ(socket.wire, Frame(1, 40));
}

TEST(TcpOutputBufferTest, AnUnwrittenTailGoesFirstAndLaterFramesFollowInOrder) {
  TcpOutputBuffer buffer(1000);
  FakeSocket socket;
  socket.room = 3;
  EXPECT_EQ(buffer.Send(Frame(1, 10), socket), Result::Held);
  EXPECT_EQ(buffer.PendingBytes(), 7);
  // Still full: the next frame waits behind the tail.
  EXPECT_EQ(buffer.Send(Frame(2, 5), socket), Result::Held);
  EXPECT_EQ(buffer.PendingBytes(), 12);
  // Partly writable again: the tail goes on, not the new frame.
  socket.room = 4;
  EXPECT_FALSE(buffer.Flush(socket));
  EXPECT_EQ(socket.wire, Frame(1, 7));
  socket.room = SIZE_MAX;
  EXPECT_EQ(buffer.Send(Frame(3, 6), socket), Result::Sent);
  EXPECT_FALSE(buffer.HasPending());
  EXPECT_TRUE(buffer.Flush(socket));
  EXPECT_EQ(socket.wire, Concat({Frame(1, 10), Frame(2, 5), Frame(3, 6)}));
}

TEST(TcpOutputBufferTest, FramesDropWholeWhileMoreThanTheLimitIsHeld) {
  struct Case {
    const char* name;
    std::size_t held;
    Result next;
  };
  const Case cases[] = {
      {"below the limit", 99, Result::Held},
      {"at the limit", 100, Result::Held},
      {"past the limit", 101, Result::Dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcpOutputBuffer buffer(100);
    FakeSocket socket;
    socket.room = 0;
    ASSERT_EQ(buffer.Send(Frame(1, c.held), socket), Result::Held);
    EXPECT_EQ(buffer.Send(Frame(2, 8), socket), c.next);
    const std::int64_t expected =
        static_cast<std::int64_t>(c.held) + (c.next == Result::Held ? 8 : 0);
    EXPECT_EQ(buffer.PendingBytes(), expected);
    // A dropped frame leaves no byte of itself in the stream.
    socket.room = SIZE_MAX;
    EXPECT_TRUE(buffer.Flush(socket));
    EXPECT_EQ(socket.wire,
              c.next == Result::Held ? Concat({Frame(1, c.held), Frame(2, 8)}) : Frame(1, c.held));
  }

  // Room again: what the socket takes first brings the buffer under the
  // limit, and the new frame is taken.
  TcpOutputBuffer buffer(100);
  FakeSocket socket;
  socket.room = 0;
  buffer.Send(Frame(1, 150), socket);
  socket.room = 60;
  EXPECT_EQ(buffer.Send(Frame(2, 8), socket), Result::Held);
  EXPECT_EQ(buffer.PendingBytes(), 98);
}

TEST(TcpOutputBufferTest, ANewConnectionStartsOnAFrameBoundary) {
  TcpOutputBuffer buffer(1000);
  FakeSocket lost;
  lost.room = 4;
  buffer.Send(Frame(1, 10), lost);
  buffer.Send(Frame(2, 6), lost);
  buffer.DropPartialFrame();
  EXPECT_EQ(buffer.PendingBytes(), 6);
  FakeSocket resumed;
  EXPECT_TRUE(buffer.Flush(resumed));
  EXPECT_EQ(resumed.wire, Frame(2, 6));

  // A frame not begun on the wire is whole and stays.
  TcpOutputBuffer untouched(1000);
  FakeSocket full;
  full.room = 0;
  untouched.Send(Frame(3, 5), full);
  untouched.DropPartialFrame();
  EXPECT_EQ(untouched.PendingBytes(), 5);

  untouched.Clear();
  EXPECT_FALSE(untouched.HasPending());
  EXPECT_EQ(untouched.PendingBytes(), 0);
}

// Frames of a sequence number and a body of that number's byte, behind a
// 4-byte length, so the reader can tell a frame cut or mixed with another.
Bytes SequencedFrame(std::uint32_t seq, std::size_t body) {
  Bytes frame(8 + body, static_cast<std::uint8_t>(seq));
  const auto length = static_cast<std::uint32_t>(4 + body);
  std::memcpy(frame.data(), &length, 4);
  std::memcpy(frame.data() + 4, &seq, 4);
  return frame;
}

TEST(TcpOutputBufferTest, AReaderThatStallsLaterGetsWholeFramesInOrderOverASocket) {
  using namespace Net::Os;
  TcpListener listener(IpEndPoint::Loopback(0));
  TcpSocket client;
  client.Connect(listener.LocalEndPoint());
  ASSERT_TRUE(listener.Poll(10'000'000));
  TcpSocket server = listener.Accept();
  auto write = [&](const std::uint8_t* data, int count) { return server.TrySend(data, count); };

  // The client reads nothing: frames go on until the buffer holds more than
  // its limit and refuses them.
  TcpOutputBuffer buffer(256 * 1024);
  std::vector<std::uint32_t> accepted;
  int dropped = 0;
  for (std::uint32_t seq = 0; seq < 2000 && dropped < 5; ++seq) {
    const Result r = buffer.Send(SequencedFrame(seq, 3000 + seq % 7), write);
    if (r == Result::Dropped)
      ++dropped;
    else
      accepted.push_back(seq);
  }
  ASSERT_EQ(dropped, 5) << "the socket and the buffer took every frame";

  // The client reads again; the buffer drains as room comes.
  Bytes stream;
  std::uint8_t chunk[65536];
  while (buffer.HasPending() || client.Poll(false, 100'000)) {
    buffer.Flush(write);
    const int n = client.TryReceive(chunk, sizeof chunk);
    if (n > 0) stream.insert(stream.end(), chunk, chunk + n);
  }

  std::vector<std::uint32_t> got;
  std::size_t at = 0;
  while (at + 8 <= stream.size()) {
    std::uint32_t length, seq;
    std::memcpy(&length, stream.data() + at, 4);
    std::memcpy(&seq, stream.data() + at + 4, 4);
    ASSERT_LE(at + 4 + length, stream.size());
    const Bytes expected = SequencedFrame(seq, length - 4);
    ASSERT_TRUE(
        std::equal(expected.begin(), expected.end(), stream.begin() + static_cast<long>(at)))
        << "frame " << seq << " cut or mixed";
    got.push_back(seq);
    at += 4 + length;
  }
  EXPECT_EQ(at, stream.size());
  EXPECT_EQ(got, accepted);
}

}  // namespace
