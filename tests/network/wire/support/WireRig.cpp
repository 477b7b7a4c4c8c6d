/*
 * Connects a Framing to in-memory lists, so that tests can write and read packets without sockets.
 * Queued messages leave through the sendByteData hook into `sent`, and bytes given to Read come
 * back through the handler hook into `received`. The server role differs from the client in three
 * hooks: the peer text, the decoding of relays and the sending of bare heads.
 */
#include "support/WireRig.h"

#include <gtest/gtest.h>

#include "core/stream/BufferPool.h"
#include "core/stream/SharedBytes.h"

namespace Net::Test {

namespace {

Wire::Framing::Hooks HooksFor(WireRig* rig, bool serverSide) {
  Wire::Framing::Hooks hooks;
  hooks.handler = [rig](Share::RPCModel& model, System::Segment& segment) {
    // The segment's cursor is at the body the model points to.
    EXPECT_EQ(segment.Position, model.index);
    rig->received.push_back(Received::Of(model));
  };
  hooks.sendByteData = [rig](const std::vector<std::uint8_t>& bytes, bool) {
    rig->sent.push_back(bytes);
  };
  // This text stands in the brackets at the front of log lines, as in "[7]CRC校验失败!".
  hooks.peerText = [serverSide] { return std::string(serverSide ? "player" : "7"); };
  hooks.decodeRelay = !serverSide;
  hooks.sendHeadOnly = !serverSide;
  return hooks;
}

}  // namespace

// The hooks keep `this`, so a rig must stay where it was built: a copy's hooks would still fill
// the lists of the first rig.
WireRig::WireRig(Wire::Framing::Transport transport, bool serverSide)
    : framing(transport, HooksFor(this, serverSide)) {}

void WireRig::QueueRaw(std::uint8_t cmd, const Bytes& body, bool bigData) {
  Share::RPCModel model(cmd, System::MakeSharedBytes(body));
  model.bigData = bigData;
  queue.Enqueue(std::move(model));
}

void WireRig::SendBatch(std::int32_t count, bool reliable) {
  System::SegmentPtr stream = System::BufferPool::Take();
  framing.WriteDataHead(*stream);
  framing.WriteDataBody(stream, queue, count, reliable);
  framing.hooks().sendByteData(framing.PackData(*stream), reliable);
  // The packet was stored just above, so back() exists. One as long as the head (1 byte for plain
  // UDP) holds no record and is taken out again.
  if (!framing.hooks().sendHeadOnly &&
      sent.back().size() == static_cast<std::size_t>(framing.frame))
    sent.pop_back();
  System::BufferPool::Push(stream);
}

void WireRig::Read(const Bytes& packet) {
  System::Segment segment(System::MakeSharedBytes(packet), false);
  segment.Count = static_cast<std::int32_t>(packet.size());
  if (framing.transport() == Wire::Framing::Transport::Tcp) {
    // Starts behind the 4 length bytes and their check byte.
    segment.Position = 5;
    framing.ResolveBuffer(segment, true);
  } else {
    framing.ResolveBuffer(segment, false);
  }
}

Received Received::Of(Share::RPCModel& model) {
  Received r;
  r.kernel = model.kernel;
  r.cmd = model.cmd;
  // Copies the body bytes out, so they stay valid after the segment is reused.
  const auto body = model.Buffer();
  r.body.assign(body->begin(), body->end());
  r.func = model.func;
  r.hash = model.methodHash;
  r.pars = model.pars;
  return r;
}

Bytes Repeat(std::size_t n, std::uint8_t value) { return Bytes(n, value); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace Net::Test
