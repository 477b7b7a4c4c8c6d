/*
 * Sends 10,000 mixed messages through real loopback sockets and checks that they arrive complete
 * and in order. Mixed builds the messages, Hooks ties a Framing to one of two call codecs and to a
 * list of received copies, and ExpectSame compares that list with what was queued. Over UDP one
 * thread writes and drains in turn; over TCP a second thread sends the stream in random pieces
 * while the test reads it in chunks of other random sizes. Each test runs once per codec.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/stream/BufferPool.h"
#include "network/share/NetCmd.h"
#include "network/wire/Framing.h"
#include "network/wire/TcpStreamState.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/UdpSocket.h"
#include "serialization/NetConvert.h"
#include "serialization/NetConvertFast2.h"
#include "support/WireRig.h"

namespace {

using Net::Os::IpEndPoint;
using Net::Rt::Object;
using Net::Share::FuncData;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::System::BufferPool;
using Net::System::SegmentPtr;
using Net::Test::Bytes;
using Net::Test::Received;
using Net::Wire::Framing;
using Transport = Net::Wire::Framing::Transport;

// The two functions must come from the same serializer, because the head of a call record does not
// say which one wrote its body.
struct Codec {
  const char* name;
  std::function<Bytes(const RPCModel&)> serialize;
  std::function<FuncData(const Net::System::SharedBytes&, int, int)> deserialize;
};

Codec TypeNameCodec() {
  return {"NetConvert", [](const RPCModel& m) { return Net::Serialize::NetConvert::Serialize(m); },
          [](const Net::System::SharedBytes& b, int i, int n) {
            return Net::Serialize::NetConvert::Deserialize(b, i, n);
          }};
}

Codec BindingCodec() {
  Net::Serialize::NetConvertFast2::Init();
  return {"NetConvertFast2",
          [](const RPCModel& m) { return Net::Serialize::NetConvertFast2::SerializeModel(m); },
          [](const Net::System::SharedBytes& b, int i, int n) {
            // Wraps the n bytes from index i in a segment, since DeserializeModel reads from a
            // segment and not from an index and a count.
            Net::System::Segment segment(b, i, n, false);
            return Net::Serialize::NetConvertFast2::DeserializeModel(segment, false);
          }};
}

// 10,000 messages: raw bodies of random sizes, calls, empty bodies, bodies
// marked bigData and bodies that cross the MTU on their own.
std::vector<RPCModel> Mixed(std::uint32_t seed) {
  // A fixed seed gives the same sequence on each run. The expected shares are 40% raw bodies of 1
  // to 200 bytes, 20% calls by name, 20% calls by hash, 10% empty bodies, 2% bigData and 8% bodies
  // of 1,400 to 2,999 bytes.
  std::mt19937 random(seed);
  std::vector<RPCModel> out;
  for (int i = 0; i < 10'000; ++i) {
    const int kind = static_cast<int>(random() % 100);
    const auto cmd = static_cast<std::uint8_t>(random() % 38);
    if (kind < 40) {
      Bytes body(1 + random() % 200);
      for (auto& b : body) b = static_cast<std::uint8_t>(random());
      out.emplace_back(cmd, Net::System::MakeSharedBytes(std::move(body)));
    } else if (kind < 80) {
      // The float is a quarter step up to 2,499.75, which a float holds exactly, so comparing it
      // with == later needs no tolerance.
      std::vector<Object> pars = {Object(static_cast<std::int32_t>(random())),
                                  Object(std::string("p") + std::to_string(i)),
                                  Object(static_cast<float>(i) / 4)};
      if (kind < 60)
        out.emplace_back(NetCmd::CallRpc, std::string("Move") + std::to_string(i % 7), pars);
      else
        out.emplace_back(NetCmd::SafeCall, Net::Share::MethodHash(static_cast<std::uint16_t>(i)),
                         pars);
    } else if (kind < 90) {
      out.emplace_back(cmd, Net::System::MakeSharedBytes(0));
    } else if (kind < 92) {
      // 33,000 bytes is far past the MTU but below the 65,507 bytes that the UDP test can receive
      // in one datagram.
      RPCModel big(cmd, Net::System::MakeSharedBytes(Bytes(33'000, static_cast<std::uint8_t>(i))));
      big.bigData = true;
      out.push_back(std::move(big));
    } else {
      out.emplace_back(cmd, Net::System::MakeSharedBytes(
                                Bytes(1'400 + random() % 1'600, static_cast<std::uint8_t>(i))));
    }
  }
  return out;
}

// The sizes are compared first, or got[i] could run past the end. A failed ASSERT leaves this
// helper, not the test that called it. Calls are compared by their decoded name, hash and
// parameters, raw messages by their bytes.
void ExpectSame(const std::vector<RPCModel>& sent, const std::vector<Received>& got) {
  ASSERT_EQ(got.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    const RPCModel& s = sent[i];
    const Received& r = got[i];
    ASSERT_EQ(r.cmd, s.cmd);
    ASSERT_EQ(r.kernel, s.kernel);
    if (s.kernel) {
      EXPECT_EQ(r.func, s.func);
      EXPECT_EQ(r.hash, s.methodHash);
      ASSERT_EQ(r.pars.size(), s.pars.size());
      for (std::size_t p = 0; p < s.pars.size(); ++p) EXPECT_TRUE(r.pars[p] == s.pars[p]);
    } else {
      EXPECT_EQ(r.body, *s.buffer);
    }
  }
}

// Keeps a reference to `into`, which must outlive the Framing that gets these hooks. The handler
// stores copies because the segment behind a message returns to the pool after the read.
Framing::Hooks Hooks(const Codec& codec, std::vector<Received>& into, bool server) {
  Framing::Hooks hooks;
  hooks.serializeRpc = codec.serialize;
  hooks.deserializeRpc = codec.deserialize;
  hooks.decodeRelay = !server;
  hooks.sendHeadOnly = !server;
  hooks.handler = [&into](RPCModel& model, Net::System::Segment&) {
    into.push_back(Received::Of(model));
  };
  return hooks;
}

class WireSocketsTest : public ::testing::TestWithParam<bool> {
 protected:
  Codec codec = GetParam() ? BindingCodec() : TypeNameCodec();
};

TEST_P(WireSocketsTest, TenThousandMixedMessagesCrossUdpInOrder) {
  SCOPED_TRACE(codec.name);
  const std::vector<RPCModel> messages = Mixed(21);
  Net::Os::UdpSocket tx, rx;
  // Port 0 lets the system pick a free port, so the receiver's address can be read only after its
  // Bind.
  tx.Bind(IpEndPoint::Loopback(0));
  rx.Bind(IpEndPoint::Loopback(0));
  rx.SetReceiveBufferSize(4 << 20);
  const IpEndPoint to = rx.LocalEndPoint();

  std::vector<Received> got;
  std::vector<Received> unused;
  Framing reader(Transport::Udp, Hooks(codec, got, false));
  int datagrams = 0;
  Framing::Hooks sendHooks = Hooks(codec, unused, true);
  // Runs for datagrams sent from inside WriteDataBody as well as for the last one of each round.
  // One round can therefore send several, and `datagrams` tells the drain loop how many to expect.
  sendHooks.sendByteData = [&](const Bytes& bytes, bool) {
    ASSERT_EQ(tx.SendTo(bytes.data(), static_cast<int>(bytes.size()), to),
              static_cast<int>(bytes.size()));
    ++datagrams;
  };
  Framing writer(Transport::Udp, sendHooks);
  Net::System::QueueSafe<RPCModel> queue;
  for (const RPCModel& m : messages) queue.Enqueue(m);

  int read = 0;
  while (queue.Count() > 0) {
    SegmentPtr stream = BufferPool::Take();
    writer.WriteDataHead(*stream);
    writer.WriteDataBody(stream, queue, writer.PackageLength, false);
    const Bytes last = writer.PackData(*stream);
    // One byte is the check byte alone, with no record behind it, so there is nothing to send.
    if (last.size() > 1) writer.hooks().sendByteData(last, false);  // as the server's send does
    BufferPool::Push(stream);
    // Drain what went out so the socket buffer never overflows.
    for (; read < datagrams; ++read) {
      ASSERT_TRUE(rx.Poll(false, 10'000'000));
      SegmentPtr in = BufferPool::Take(65'507);
      IpEndPoint from;
      const int n = rx.ReceiveFrom(in->Buffer->data(), 65'507, from);
      ASSERT_GT(n, 0);
      // A pooled buffer can be larger than the datagram, so Count must be set to the bytes that
      // arrived.
      in->Count = n;
      reader.ResolveBuffer(*in, false);
      BufferPool::Push(in);
    }
  }
  ExpectSame(messages, got);
}

TEST_P(WireSocketsTest, TenThousandMixedMessagesCrossTcpCutAtRandomPoints) {
  SCOPED_TRACE(codec.name);
  const std::vector<RPCModel> messages = Mixed(22);
  Net::Os::TcpListener listener(IpEndPoint::Loopback(0));
  Net::Os::TcpSocket client;
  client.Connect(listener.LocalEndPoint());
  // Connect can finish before Accept is called, because the system completes the connection in the
  // listener's queue. One thread can thus do both.
  Net::Os::TcpSocket server = listener.Accept();

  // Sending needs its own thread. The bigData bodies alone come to about 6.6 MB (2% of 10,000 ×
  // 33,000 bytes), and a sender that fills the socket buffers waits until somebody reads.
  std::thread sender([&] {
    std::vector<Received> unused;
    Bytes stream;
    Framing::Hooks hooks = Hooks(codec, unused, false);
    hooks.sendByteData = [&](const Bytes& bytes, bool) {
      stream.insert(stream.end(), bytes.begin(), bytes.end());
    };
    Framing writer(Transport::Tcp, hooks);
    Net::System::QueueSafe<RPCModel> queue;
    for (const RPCModel& m : messages) queue.Enqueue(m);
    while (queue.Count() > 0) {
      SegmentPtr segment = BufferPool::Take();
      writer.WriteDataHead(*segment);
      writer.WriteDataBody(segment, queue, writer.PackageLength, false);
      writer.hooks().sendByteData(writer.PackData(*segment), false);
      BufferPool::Push(segment);
    }
    std::mt19937 random(5);
    // Turns off the merging of small writes, so that more of the random cuts can reach the reader
    // as they are.
    client.SetNoDelay(true);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 5'000, stream.size() - at);
      client.SendAll(stream.data() + at, static_cast<int>(n));
      at += n;
    }
    // Marks the end of the stream, so that Receive returns 0 and the reading loop ends instead of
    // waiting for more.
    client.ShutdownSend();
  });

  std::vector<Received> got;
  Framing reader(Transport::Tcp, Hooks(codec, got, true));
  Net::Wire::TcpStreamState state(1024);
  std::mt19937 random(6);
  bool inStep = true;
  for (;;) {
    const auto size = static_cast<std::int32_t>(1 + random() % 70'000);
    SegmentPtr chunk = BufferPool::Take(size);
    const int n = server.Receive(chunk->Buffer->data(), size);
    if (n <= 0) {
      BufferPool::Push(chunk);
      break;
    }
    chunk->Count = n;
    // The call stands left of && so that it runs for each chunk. With the operands swapped, one
    // failure would keep the later chunks from being read.
    inStep = reader.ResolveBuffer(state, chunk) && inStep;
    BufferPool::Push(chunk);
    // Never more than a held frame plus one chunk.
    EXPECT_LE(state.StackStream.size(), static_cast<std::size_t>(reader.PackageSize + 21 + 70'000));
  }
  // Leaving the test with the thread unjoined would end the whole program. The loop above uses
  // EXPECT, which carries on, where a failed ASSERT would return past this join.
  sender.join();
  EXPECT_TRUE(inStep);
  // Zero means that no half-read frame is left when the stream ends.
  EXPECT_EQ(state.stack, 0);
  ExpectSame(messages, got);
}

INSTANTIATE_TEST_SUITE_P(Codecs, WireSocketsTest, ::testing::Values(false, true),
                         [](const auto& row) {
                           // GoogleTest accepts only letters, digits and underscores here. False
                           // runs NetConvert, true NetConvertFast2.
                           return std::string(row.param ? "Fast2" : "TypeName");
                         });

}  // namespace
