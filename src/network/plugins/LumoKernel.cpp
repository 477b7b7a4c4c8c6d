/*
 * Turns queued buffers into numbered, acknowledged frames and rebuilds the peer's frames into
 * ordered packages. Outgoing data moves from senderQueue through CheckNextSend into senderDict,
 * where FastRetransmit sends it and InputAck removes it. Incoming data gathers in revderDict and
 * moves to revderQueue once its turn comes. Update must be called regularly: it alone cuts
 * buffers, advances tick and opens send windows, and Input judges time by the tick of the last
 * Update. The private helpers expect the caller to hold the lock, except when the destructor
 * cleans up.
 */
#include "network/plugins/LumoKernel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/plugins/Cmd.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Plugins {

namespace {

using System::BufferPool;
using System::SegmentPtr;

// Frames are built in one pooled buffer of this size: the largest header
// (code and three 5-byte compact integers) plus kMaxMTU data bytes.
constexpr std::int32_t kFrameBufferSize = 65536;

// Wrap-safe "a is at or after b" for 32-bit millisecond ticks and package
// numbers.
bool AtOrAfter(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) >= 0; }

// One compact integer of at most 4 bytes at pos. False, with pos left
// anywhere, when the count byte is above 4 or the bytes run out.
bool ReadCompact(std::span<const std::uint8_t> packet, std::size_t& pos, std::uint32_t& value) {
  // The first byte gives the number of value bytes, low byte first: 2, 20, 5 reads as 20 + 5 * 256
  // = 1300 and moves pos by three. A count of 0 is valid and reads as zero.
  if (pos >= packet.size()) return false;
  const std::size_t n = packet[pos++];
  if (n > 4 || packet.size() - pos < n) return false;
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(packet[pos + i]) << (8 * i);
  pos += n;
  value = v;
  return true;
}

// Package number, frame index and total length: what Frame and Ack start
// with after their code.
struct PacketHead {
  std::uint32_t package = 0;
  std::int32_t index = 0;
  std::int32_t length = 0;
};

bool ReadHead(std::span<const std::uint8_t> packet, std::size_t& pos, PacketHead& head) {
  std::uint32_t index = 0, length = 0;
  if (!ReadCompact(packet, pos, head.package) || !ReadCompact(packet, pos, index) ||
      !ReadCompact(packet, pos, length))
    return false;
  // A four-byte value above the int32 maximum turns negative here, so users of the head must
  // expect negative indexes and lengths.
  head.index = static_cast<std::int32_t>(index);
  head.length = static_cast<std::int32_t>(length);
  return true;
}

// Division rounded up: 3000 bytes at an MTU of 1300 give 4299 / 1300 = 3 frames, and 2600 bytes
// give exactly 2. The 64-bit type keeps the sum from overflowing for lengths near the int32 limit.
std::int64_t FrameCount(std::int64_t length, std::int64_t mtu) { return (length + mtu - 1) / mtu; }

}  // namespace

LumoKernel::LumoKernel(std::shared_ptr<Rt::Clock> clock)
    : clock_(clock ? std::move(clock) : Rt::Clock::Current()) {
  // The first Update opens a window and the first progress report may go
  // out, wherever the 32-bit tick count stands.
  tick = clock_->TickCount();
  flowTick = tick;
  progressTick = tick;
}

// Takes no lock, so no other thread may still be using the kernel. Buffers still held go back to
// the pool.
LumoKernel::~LumoKernel() { ReleaseHeld(); }

void LumoKernel::MTU(std::uint16_t value) {
  if (value == 0 || value > kMaxMTU)
    throw Rt::ArgumentOutOfRangeException("MTU", "MTU的值必须在1到65520之间");
  // Frames already cut keep their old size. As the receiver checks sizes against its own MTU, both
  // ends need the same value, and a change while packages are under way gets their frames refused.
  mtu_.store(value, std::memory_order_relaxed);
}

Share::ILumo::ProgressHandler LumoKernel::OnRevdProgress() const {
  std::lock_guard lock(syncRoot_);
  return onRevdProgress_;
}
void LumoKernel::OnRevdProgress(ProgressHandler value) {
  std::lock_guard lock(syncRoot_);
  onRevdProgress_ = std::move(value);
}
Share::ILumo::ProgressHandler LumoKernel::OnSendProgress() const {
  std::lock_guard lock(syncRoot_);
  return onSendProgress_;
}
void LumoKernel::OnSendProgress(ProgressHandler value) {
  std::lock_guard lock(syncRoot_);
  onSendProgress_ = std::move(value);
}
Share::ILumo::SenderHandler LumoKernel::OnSender() const {
  std::lock_guard lock(syncRoot_);
  return onSender_;
}
void LumoKernel::OnSender(SenderHandler value) {
  std::lock_guard lock(syncRoot_);
  onSender_ = std::move(value);
}
Os::IpEndPoint LumoKernel::RemotePoint() const {
  std::lock_guard lock(syncRoot_);
  return remotePoint_;
}
void LumoKernel::RemotePoint(Os::IpEndPoint value) {
  std::lock_guard lock(syncRoot_);
  remotePoint_ = value;
}
std::string LumoKernel::ToString() const {
  std::lock_guard lock(syncRoot_);
  return PeerText();
}
// Reads the peer address without locking; its callers already hold the lock.
std::string LumoKernel::PeerText() const {
  return remotePoint_ == Os::IpEndPoint{} ? std::string() : remotePoint_.ToString();
}

// True means that at least one window's worth of bytes is still waiting, not merely that something
// is queued. Unacknowledged frames count with their headers, queued buffers without.
bool LumoKernel::HasSend() {
  std::lock_guard lock(syncRoot_);
  return queuedBytes_ + unackedBytes_ >= MTPS();
}

void LumoKernel::Send(std::vector<std::uint8_t> buffer) {
  // An empty buffer would be a package of no frames, never acknowledged nor
  // delivered, that holds back every later package.
  if (buffer.empty()) return;
  // The frame header carries the length as an int32, and CheckNextSend narrows to that type.
  if (buffer.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw Rt::ArgumentOutOfRangeException("buffer");
  std::lock_guard lock(syncRoot_);
  queuedBytes_ += static_cast<std::int64_t>(buffer.size());
  senderQueue.push_back(std::move(buffer));
}

// Cuts one queued buffer per call, so a burst of small messages takes as many Updates to be
// framed. The buffer's bytes leave queuedBytes_ here and return, headers included, in
// unackedBytes_.
void LumoKernel::CheckNextSend() {
  if (senderQueue.empty()) return;
  const std::vector<std::uint8_t> buffer = std::move(senderQueue.front());
  senderQueue.pop_front();
  const auto length = static_cast<std::int32_t>(buffer.size());
  queuedBytes_ -= length;
  const std::int32_t mtu = MTU();
  const auto count = static_cast<std::int32_t>(FrameCount(length, mtu));
  auto frames = std::make_shared<FrameMap>(count);
  senderDict.Item(pushPackage, frames);
  SegmentPtr segment = BufferPool::Take(kFrameBufferSize);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t start = k * mtu;
    // The last frame takes the remainder: 3000 bytes at an MTU of 1300 are cut into 1300, 1300 and
    // 400.
    const std::int32_t size = std::min(mtu, length - start);
    segment->Position = 0;
    segment->WriteByte(Cmd::Frame);
    segment->Write(pushPackage);
    segment->Write(k);
    segment->Write(length);
    std::memcpy(segment->Buffer->data() + segment->Position, buffer.data() + start,
                static_cast<std::size_t>(size));
    // The copy above bypasses the segment's own writing, so Position must be advanced by hand; it
    // then marks the packet's end.
    segment->Position += size;
    // Each frame needs its own copy, because the pooled buffer is overwritten by the next frame
    // while this packet must last until it is acknowledged.
    auto packet = std::make_shared<std::vector<std::uint8_t>>(
        segment->Buffer->begin(), segment->Buffer->begin() + segment->Position);
    unackedBytes_ += segment->Position;
    // Due at once: the next window test compares against a later tick.
    frames->Add(k, DataFrame(k, std::move(packet), static_cast<std::int32_t>(tick)));
  }
  ++pushPackage;
  BufferPool::Push(segment);
}

void LumoKernel::Update() {
  std::lock_guard lock(syncRoot_);
  CheckNextSend();
  tick = clock_->TickCount();
  // A new window clears what was spent and resets the frame allowance. Outside Quick mode it
  // starts at 1, and each new acknowledgement adds one: the first frame goes out, its Ack raises
  // the allowance to 2, and the next frame may follow. Quick starts with 100 frames, so it depends
  // less on the round trip.
  if (AtOrAfter(tick, flowTick)) {
    flowTick = tick + 1000;
    currFlow = 0;
    currAck = 0;
    ackNumber = FlowControl() == Share::FlowControlMode::Quick ? 100 : 1;
  }
  if (senderDict.Count() == 0) return;
  // Kept apart because senderPackage may move inside the loop, which would otherwise skip numbers.
  const std::uint32_t first = senderPackage;
  const auto count = static_cast<std::uint32_t>(senderDict.Count());
  const std::int32_t mtps = MTPS();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t a = first + i;
    FastRetransmit(a);
    // A fully acknowledged package is gone from the map, so the front steps over it. With 5 and 6
    // finished and 7 pending, it moves from 5 to 7; a finished package behind a pending one waits
    // its turn.
    if (a == senderPackage && !senderDict.ContainsKey(a)) senderPackage = a + 1;
    if (currAck >= ackNumber || currFlow >= mtps) break;
  }
}

// Sends the due frames of one package, whether for the first time or again. Returns false when the
// package is not pending.
bool LumoKernel::FastRetransmit(std::uint32_t package) {
  std::shared_ptr<FrameMap> frames;
  if (!senderDict.TryGetValue(package, frames)) return false;
  const std::int32_t mtps = MTPS();
  const std::int32_t rto = RTO();
  for (auto [index, frame] : *frames) {
    // The budget is tested before the send, so the last frame of a window
    // may take currFlow past MTPS.
    if (currFlow >= mtps || currAck >= ackNumber) break;
    if (!AtOrAfter(tick, static_cast<std::uint32_t>(frame.tick))) continue;
    // With an RTO of 1000, a frame sent at tick 5000 is due again from 6000. Resends use up the
    // window's budget just as first sends do.
    frame.tick = static_cast<std::int32_t>(tick + static_cast<std::uint32_t>(rto));
    ++currAck;
    currFlow += static_cast<std::int64_t>(frame.buffer->size());
    // Without a handler the frame still counts as sent and waits a full RTO before its next try.
    if (onSender_) onSender_(frame.buffer);
  }
  return true;
}

void LumoKernel::Input(std::span<const std::uint8_t> packet) {
  std::lock_guard lock(syncRoot_);
  if (packet.empty()) return;
  switch (packet[0]) {
    case Cmd::Frame:
      InputFrame(packet);
      break;
    case Cmd::Ack:
      InputAck(packet);
      break;
    case Cmd::DAck: {
      std::size_t pos = 1;
      std::uint32_t package = 0;
      // A DAck removes nothing from the pending frames; it only prompts a send, still bound by due
      // ticks and the window budget.
      if (ReadCompact(packet, pos, package)) FastRetransmit(package);
      break;
    }
    default:
      break;
  }
}

void LumoKernel::InputFrame(std::span<const std::uint8_t> packet) {
  std::size_t pos = 1;
  PacketHead head;
  if (!ReadHead(packet, pos, head)) return;
  const std::uint32_t p = head.package;
  const std::int32_t k = head.index;
  const std::int32_t length = head.length;
  const std::span<const std::uint8_t> data = packet.subspan(pos);
  // This must precede the buffer allocation below, since the length is the peer's claim. It also
  // rejects lengths that turned negative when read.
  if (length <= 0 || length > MaxPackageLength()) return;
  const std::int64_t mtu = MTU();
  const std::int64_t frameEnd = FrameCount(length, mtu);
  if (k < 0 || k >= frameEnd) return;
  // For 3000 bytes at an MTU of 1300, frames 0 and 1 must carry 1300 bytes and frame 2 must carry
  // 3000 - 2600 = 400. An exact match also keeps the later copy inside the package's buffer.
  const std::int64_t expected = k == frameEnd - 1 ? length - k * mtu : mtu;
  if (static_cast<std::int64_t>(data.size()) != expected) {
    // Either end's frames are placed at k times its own MTU: a frame of
    // another size would land in the wrong place, so the package waits.
    if (!mtuMismatchLogged_) {
      mtuMismatchLogged_ = true;
      Event::NDebug::LogError(
          Rt::FormatNoThrow("[{0}]可靠传输帧大小不符, 两端MTU不一致: 本端MTU:{1} "
                            "收到帧数据:{2}字节 (包:{3} 帧:{4} 长度:{5})",
                            PeerText(), mtu, data.size(), p, k, length));
    }
    return;
  }

  // A number behind revderPackage was already delivered, so its data is skipped and only the Ack
  // is sent.
  if (AtOrAfter(p, revderPackage)) {
    std::shared_ptr<DataPackage> package;
    if (!revderDict.TryGetValue(p, package)) {
      // The package due next always gets in, so the channel cannot lock up
      // behind the caps; later ones wait for their resend.
      if (p != revderPackage &&
          (p - revderPackage >= PackageWindow() || heldBytes_ + length > MaxPendingBytes()))
        return;
      package = std::make_shared<DataPackage>();
      package->revderBuffer = BufferPool::Take(length);
      package->revderBuffer->Count = length;
      package->revderFrameEnd = static_cast<std::int32_t>(frameEnd);
      package->revderHash.assign(static_cast<std::size_t>(frameEnd), 0);
      revderDict.Add(p, package);
      // The full announced length is charged at once, because the buffer is taken at that size
      // before the other frames arrive.
      heldBytes_ += length;
    } else if (package->revderBuffer->Count != length || package->revderFrameEnd != frameEnd) {
      // The number is already in use with another shape. The package begun first stays, and this
      // frame gets no Ack.
      return;
    }
    // The flag keeps a repeated frame from being counted twice, which would mark the package
    // finished while parts were still missing.
    if (package->revderHash[static_cast<std::size_t>(k)] == 0) {
      package->revderHash[static_cast<std::size_t>(k)] = 1;
      ++package->revderHashCount;
      std::memcpy(package->revderBuffer->Buffer->data() + k * mtu, data.data(), data.size());
      if (package->revderHashCount >= package->revderFrameEnd) package->finish = true;
    }
    std::shared_ptr<DataPackage> next;
    // One frame may release several packages: if 6 is complete and 5 is due, the last frame of 5
    // delivers both, and the loop stops at 7. An unfinished package at the front holds back those
    // behind it.
    while (revderDict.TryGetValue(revderPackage, next)) {
      if (AtOrAfter(tick, progressTick)) {
        // Sending and receiving share this timer, so a report in one direction delays the next in
        // the other. It restarts even when the package is too small to be reported.
        progressTick = tick + 1000;
        if (package->revderFrameEnd * mtu >= ProgressDataLen() && onRevdProgress_) {
          const std::int64_t percent =
              std::int64_t{100} * package->revderHashCount / package->revderFrameEnd;
          onRevdProgress_(Share::RTProgress(
              static_cast<float>(percent),
              percent >= 100 ? Share::RTState::Complete : Share::RTState::Download));
        }
      }
      if (!next->finish) break;
      heldBytes_ -= next->revderBuffer->Count;
      // The buffer now belongs to the queue, so removing the package from the map does not touch
      // it.
      revderQueue.push_back(std::move(next->revderBuffer));
      revderDict.Remove(revderPackage);
      ++revderPackage;
      next->revderHash.clear();
    }
  }

  // Every valid frame is acknowledged, a repeat of a delivered package too:
  // its earlier Ack may have been lost.
  auto ack = System::MakeSharedBytes(16);
  // Sixteen bytes hold the largest Ack: one code byte and three compact integers of up to five
  // bytes. The buffer is then cut to what was written.
  System::Segment writer(ack);
  writer.WriteByte(Cmd::Ack);
  writer.Write(p);
  writer.Write(k);
  writer.Write(length);
  ack->resize(static_cast<std::size_t>(writer.Position));
  // Acks are sent outside the window budget, so a full send window does not hold them back.
  if (onSender_) onSender_(ack);
}

void LumoKernel::InputAck(std::span<const std::uint8_t> packet) {
  std::size_t pos = 1;
  PacketHead head;
  if (!ReadHead(packet, pos, head)) return;
  const std::uint32_t p = head.package;
  const std::int32_t length = head.length;
  std::int64_t remaining = 0;
  std::shared_ptr<FrameMap> frames;
  if (senderDict.TryGetValue(p, frames)) {
    DataFrame removed;
    // A repeated Ack finds no frame and therefore changes neither the allowance nor the byte
    // count.
    if (frames->TryRemove(head.index, removed)) {
      ++ackNumber;
      unackedBytes_ -= static_cast<std::int64_t>(removed.buffer->size());
    }
    remaining = frames->Count();
    // senderPackage is left alone here; Update moves it past the finished package.
    if (remaining == 0) senderDict.Remove(p);
  }
  if (AtOrAfter(tick, progressTick)) {
    progressTick = tick + 1000;
    const std::int64_t frameCount = FrameCount(length, MTU());
    // A peer's length of 0 or less names no frames: nothing to report.
    if (length >= ProgressDataLen() && frameCount > 0 && onSendProgress_) {
      // With 3 frames and 1 still pending this gives 100 * 2 / 3 = 66. A package no longer pending
      // has remaining 0 and reports 100.
      const std::int64_t percent = 100 * (frameCount - remaining) / frameCount;
      onSendProgress_(
          Share::RTProgress(static_cast<float>(percent),
                            remaining == 0 ? Share::RTState::Complete : Share::RTState::Download));
    }
  }
  // Uses the raised allowance at once instead of waiting for Update. If the front package has just
  // been completed this does nothing, and the following one goes out with the next Update.
  FastRetransmit(senderPackage);
}

// Hands over the oldest finished package with its buffer, which the kernel no longer tracks. A
// return of 0 can only mean an empty queue, since packages without data are refused on input.
std::int32_t LumoKernel::Receive(SegmentPtr& segment) {
  std::lock_guard lock(syncRoot_);
  if (revderQueue.empty()) {
    segment = nullptr;
    return 0;
  }
  segment = std::move(revderQueue.front());
  revderQueue.pop_front();
  segment->Position = 0;
  return segment->Count;
}

// Empties the queues and maps and zeroes their byte counters together, as HasSend and the receive
// cap rely on them matching. Buffers already handed out by Receive are not affected.
void LumoKernel::ReleaseHeld() {
  for (SegmentPtr& segment : revderQueue) BufferPool::Push(segment);
  revderQueue.clear();
  for (auto [number, package] : revderDict) {
    if (package->revderBuffer) BufferPool::Push(package->revderBuffer);
  }
  revderDict.Clear();
  senderDict.Clear();
  senderQueue.clear();
  queuedBytes_ = 0;
  unackedBytes_ = 0;
  heldBytes_ = 0;
}

// Numbering restarts at 0, so the peer has to restart as well or its packages will not match.
// Handlers and settings stay in place.
void LumoKernel::Dispose() {
  std::lock_guard lock(syncRoot_);
  pushPackage = 0;
  senderPackage = 0;
  revderPackage = 0;
  ReleaseHeld();
  remotePoint_ = {};
}

}  // namespace Net::Plugins
