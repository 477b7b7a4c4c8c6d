/*
 * Packs queued records into frames and takes received frames apart again. A sender reserves the
 * head with WriteDataHead or ResetDataHead, appends records with WriteDataBody, and PackData then
 * fills in the head. A TCP receiver cuts the byte stream into frames, keeping an unfinished one in
 * TcpStreamState; the content is then checked in ResolveBuffer and its records are walked in
 * DataHandle. frame, the size of the reserved head, is shared by the writing steps, so it must not
 * change between reserving and packing.
 */
#include "network/wire/Framing.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "core/helpers/CRCHelper.h"
#include "core/helpers/EncryptHelper.h"
#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "network/share/NetCmd.h"
#include "platform/os/Md5.h"
#include "platform/runtime/Format.h"

namespace Net::Wire {

using Event::NDebug;
using Helper::CRCHelper;
using Helper::EncryptHelper;
using Share::FuncData;
using Share::NetCmd;
using Share::RPCModel;
using System::BufferPool;
using System::Segment;
using System::SegmentPtr;

namespace {

// Four length bytes, lowest first, and one CRC8 byte over them.
constexpr std::int32_t kTcpHead = 5;
constexpr std::int32_t kDigest = 16;

// The end of the readable content: Count, never past the array.
std::int32_t ContentEnd(const Segment& buffer) {
  if (!buffer.Buffer) return 0;
  const auto size = static_cast<std::int64_t>(buffer.Buffer->size());
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(buffer.Count, 0, size));
}

}  // namespace

Framing::Framing(Transport transport, Hooks hooks)
    : frame(transport == Transport::Tcp ? kTcpHead : 1),
      transport_(transport),
      hooks_(std::move(hooks)) {}

// The digest adds to the TCP head, 5 + 16 = 21 bytes, but elsewhere replaces the single CRC byte,
// so 1 becomes 16. Both ends need the same setting, as nothing in the head announces it.
void Framing::MD5CRC(bool value) {
  md5crc_ = value;
  if (transport_ == Transport::Tcp)
    frame = value ? kTcpHead + kDigest : kTcpHead;
  else
    frame = value ? kDigest : 1;
}

std::string Framing::PeerText() const {
  return hooks_.peerText ? hooks_.peerText() : std::string();
}

// A packet no longer than its head carries no record and is dropped unless sendHeadOnly is set.
void Framing::Send(const std::vector<std::uint8_t>& bytes, bool reliable) {
  if (!hooks_.sendHeadOnly && static_cast<std::int32_t>(bytes.size()) == frame) return;
  if (hooks_.sendByteData) hooks_.sendByteData(bytes, reliable);
}

void Framing::WriteDigest(std::uint8_t* at, const std::uint8_t* from, std::size_t count) const {
  auto digest = Os::Md5::Hash(std::span<const std::uint8_t>(from, count));
  EncryptHelper::ToEncrypt(Password, digest.data(), 0, kDigest);
  std::memcpy(at, digest.data(), kDigest);
}

bool Framing::DigestMatches(const std::uint8_t* got, const std::uint8_t* from,
                            std::size_t count) const {
  std::uint8_t plain[kDigest];
  std::memcpy(plain, got, kDigest);
  EncryptHelper::ToDecrypt(Password, plain, 0, kDigest);
  const auto want = Os::Md5::Hash(std::span<const std::uint8_t>(from, count));
  return std::memcmp(plain, want.data(), kDigest) == 0;
}

// ---- writing ----------------------------------------------------------------

void Framing::WriteDataHead(Segment& stream) const { stream.Position = frame; }

void Framing::ResetDataHead(Segment& stream) const { stream.Count = stream.Position = frame; }

// Makes at most count dequeue attempts and leaves the records not yet sent in stream for the
// caller. stream may be replaced by a larger segment, so references to the old one must not be
// kept across the call.
void Framing::WriteDataBody(SegmentPtr& stream, System::QueueSafe<RPCModel>& queue,
                            std::int32_t count, bool reliable) {
  std::int32_t records = 0;
  std::vector<std::uint8_t> encoded;
  for (std::int32_t pass = 0; pass < count; ++pass) {
    RPCModel model;
    if (!queue.TryDequeue(model)) continue;
    const std::uint8_t* body = nullptr;
    std::size_t length = 0;
    if (model.kernel && model.serialize && hooks_.serializeRpc) {
      encoded = hooks_.serializeRpc(model);
      if (encoded.empty()) continue;
      body = encoded.data();
      length = encoded.size();
    } else if (model.buffer) {
      body = model.buffer->data();
      length = model.buffer->size();
    }
    // The head length enters twice; kept so batches split where peers expect.
    const std::int64_t size =
        std::int64_t{stream->Position} + frame + static_cast<std::int64_t>(length) + kRecordReserve;
    if (size > std::numeric_limits<std::int32_t>::max()) {
      NDebug::LogError(Rt::FormatNoThrow("[{0}]数据太大，无法组包: size:{1}", PeerText(), size));
      continue;
    }
    // Grows before writing: everything up to Count, reserved head included, is copied to a bigger
    // segment, and the old one returns to the pool.
    if (size >= static_cast<std::int64_t>(stream->Buffer->size())) {
      stream->Flush(true);
      SegmentPtr bigger = BufferPool::Take(static_cast<std::int32_t>(size));
      const std::int32_t held = stream->Count;
      std::memcpy(bigger->Buffer->data(), stream->Buffer->data(), static_cast<std::size_t>(held));
      bigger->Position = held;
      BufferPool::Push(stream);
      stream = std::move(bigger);
    }
    // Sends what was gathered before this record, which then starts a new packet; a single record
    // larger than MTU still goes out whole.
    if (!reliable && size >= MTU) {
      Send(PackData(*stream), false);
      ResetDataHead(*stream);
      records = 0;
    }
    Segment& out = *stream;
    out.WriteByte(model.kernel ? kCallKind : kRawKind);
    out.WriteByte(model.cmd);
    out.Write(static_cast<std::uint32_t>(length));
    if (length > 0) out.Write(body, static_cast<std::int32_t>(length));
    ++records;
    // A bigData record closes the batch behind itself; otherwise the batch ends at PackageLength
    // records, counted anew after each unreliable send.
    if (model.bigData || records >= PackageLength) break;
  }
}

// The TCP length leaves out head and digest: 300 content bytes are written as 2C 01 00 00. It must
// be stored before the CRC that covers it. The digest covers only what follows the head.
std::vector<std::uint8_t> Framing::PackData(Segment& stream) const {
  stream.Flush(true);
  std::uint8_t* bytes = stream.Buffer->data();
  const std::int32_t end = stream.Count;
  if (transport_ == Transport::Tcp) {
    const std::uint32_t length = static_cast<std::uint32_t>(end - frame);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(length >> (8 * i));
    bytes[4] = CRCHelper::CRC8(bytes, 0, 4);
    if (md5crc_)
      WriteDigest(bytes + kTcpHead, bytes + frame, static_cast<std::size_t>(end - frame));
  } else if (md5crc_) {
    WriteDigest(bytes, bytes + frame, static_cast<std::size_t>(end - frame));
  } else {
    bytes[0] = CRCHelper::CRC8(bytes, 1, end);
  }
  return std::vector<std::uint8_t>(bytes + stream.Offset, bytes + end);
}

// ---- reading ----------------------------------------------------------------

void Framing::ResolveBuffer(Segment& buffer, bool isTcp) {
  const std::int32_t end = ContentEnd(buffer);
  if (buffer.Position < 0 || buffer.Position > end) return;
  const std::uint8_t* bytes = buffer.Buffer->data();
  if (md5crc_) {
    if (end - buffer.Position < kDigest) return;
    const std::uint8_t* got = bytes + buffer.Position;
    buffer.Position += kDigest;
    if (!DigestMatches(got, bytes + buffer.Position,
                       static_cast<std::size_t>(end - buffer.Position))) {
      NDebug::LogError(Rt::FormatNoThrow("[{0}]MD5CRC校验失败!", PeerText()));
      return;
    }
  } else if (!isTcp) {
    if (end - buffer.Position < 1) return;
    const std::uint8_t crc = bytes[buffer.Position++];
    if (crc != CRCHelper::CRC8(bytes, buffer.Position, end)) {
      NDebug::LogError(Rt::FormatNoThrow("[{0}]CRC校验失败!", PeerText()));
      return;
    }
  }
  DataHandle(buffer);
}

// Makes the same test as ResolveBuffer but leaves Position alone and logs nothing.
bool Framing::CheckHead(const Segment& datagram) const {
  const std::int32_t end = ContentEnd(datagram);
  const std::int32_t at = datagram.Position;
  if (at < 0 || at > end) return false;
  const std::uint8_t* bytes = datagram.Buffer->data();
  if (md5crc_) {
    if (end - at < kDigest) return false;
    return DigestMatches(bytes + at, bytes + at + kDigest,
                         static_cast<std::size_t>(end - at - kDigest));
  }
  return end - at >= 1 && bytes[at] == CRCHelper::CRC8(bytes, at + 1, end);
}

// Walks records made of kind, command, count byte, length bytes and body. A malformed one ends the
// walk, since the start of the next is then unknown; the records before it have already been
// handled.
void Framing::DataHandle(Segment& buffer) {
  // Held here so a handler that replaces the segment's array cannot free
  // the bytes under the loop.
  const System::SharedBytes array = buffer.Buffer;
  const std::int32_t end = ContentEnd(buffer);
  std::int64_t pos = buffer.Position;
  if (pos < 0) return;
  while (pos < end) {
    const std::uint8_t* bytes = array->data();
    const std::uint8_t kind = bytes[pos];
    if (kind != kCallKind && kind != kRawKind) {
      NDebug::LogWarning(Rt::FormatNoThrow("[{0}][可忽略]协议出错!", PeerText()));
      break;
    }
    // Command and count byte; a count above 4, length bytes past the end, a
    // length with its top bit set or a body past the end: truncated.
    if (pos + 3 > end) break;
    const std::uint8_t cmd = bytes[pos + 1];
    const std::uint8_t n = bytes[pos + 2];
    if (n > 4 || pos + 3 + n > end) break;
    std::uint32_t length = 0;
    // Lowest byte first: n = 2 with 2C 01 gives 300. At pos 1 the body then starts at 1 + 3 + 2 =
    // 6 and the next record at 306.
    for (std::uint8_t i = 0; i < n; ++i)
      length |= static_cast<std::uint32_t>(bytes[pos + 3 + i]) << (8 * i);
    if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) break;
    const std::int64_t start = pos + 3 + n;
    const std::int64_t next = start + length;
    if (next > end) break;

    RPCModel model(cmd, kind == kCallKind, array, static_cast<std::int32_t>(start),
                   static_cast<std::int32_t>(length));
    try {
      bool handle = true;
      if (model.kernel && hooks_.deserializeRpc && (hooks_.decodeRelay || !NetCmd::IsRelay(cmd))) {
        FuncData call =
            hooks_.deserializeRpc(array, static_cast<int>(start), static_cast<int>(length));
        if (call.error) {
          handle = false;
        } else {
          model.func = std::move(call.name);
          model.methodHash = call.hash;
          model.pars = std::move(call.pars);
        }
      }
      if (handle && hooks_.handler) {
        // The handler finds Position at the body. Where it leaves it does not matter, because the
        // walk goes on from next.
        buffer.Position = static_cast<std::int32_t>(start);
        hooks_.handler(model, buffer);
      }
    } catch (const std::exception& e) {
      NDebug::LogError(e);
    }
    pos = next;
  }
  buffer.Position = static_cast<std::int32_t>(pos);
}

// Writes from index 0 over anything held before, so stackIndex counts exactly the bytes kept.
void Framing::Hold(TcpStreamState& state, const std::uint8_t* from, std::int32_t count,
                   std::int32_t stackCount) {
  state.stackIndex = count;
  state.stackCount = stackCount;
  state.Write(0, from, count);
  ++state.stack;
}

// Joins held bytes with the new chunk, resolves each complete frame and holds the tail. True also
// covers waiting for more bytes; false means a bad head, after which the rest of the chunk is
// skipped. chunk may come back as a different segment, the joined one.
bool Framing::ResolveBuffer(TcpStreamState& state, SegmentPtr& chunk) {
  if (state.stack > 0) {
    ++state.stack;
    const std::int32_t chunkEnd = ContentEnd(*chunk);
    const std::int32_t got = std::max(0, chunkEnd - chunk->Position);
    state.Write(state.stackIndex, chunk->Buffer->data() + chunk->Position, got);
    state.stackIndex += got;
    // stackCount leaves out the head, so this can pass early: with length 1,000 and no digest,
    // 1,002 held bytes go on, fall short of the 1,005 needed and are held again below.
    if (state.stackIndex < state.stackCount) {
      if (hooks_.revdProgress) {
        // 64 bits: 100 × a frame of up to 2 GiB does not fit in 32.
        const std::int64_t percent = std::int64_t{100} * state.stackIndex / state.stackCount;
        hooks_.revdProgress(
            Share::RTProgress(static_cast<float>(percent), Share::RTState::Sending));
      }
      return true;
    }
    BufferPool::Push(chunk);
    SegmentPtr whole = BufferPool::Take(state.stackIndex);
    std::memcpy(whole->Buffer->data(), state.StackStream.data(),
                static_cast<std::size_t>(state.stackIndex));
    whole->Position = 0;
    whole->Count = state.stackIndex;
    chunk = std::move(whole);
  }

  Segment& buffer = *chunk;
  const std::int32_t end = ContentEnd(buffer);
  // Held so a handler that replaces the segment's array cannot free it here.
  const System::SharedBytes array = buffer.Buffer;
  const std::uint8_t* bytes = array->data();
  while (buffer.Position < end) {
    const std::int32_t at = buffer.Position;
    if (end - at < kTcpHead) {
      // Count 0 because the length is not known yet; the next chunk is joined and parsed whatever
      // its size.
      Hold(state, bytes + at, end - at, 0);
      return true;
    }
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    if (bytes[at + 4] != CRCHelper::CRC8(bytes, at, at + 4)) {
      state.stack = 0;
      buffer.Position = end;
      NDebug::LogError(Rt::FormatNoThrow("[{0}]CRC校验失败!", PeerText()));
      return false;
    }
    const auto length = static_cast<std::int32_t>(raw);
    if (length < 0 || length > PackageSize) {
      state.stack = 0;
      buffer.Position = end;
      NDebug::LogError(Rt::FormatNoThrow(
          "[{0}]数据被拦截修改或数据量太大: size:{1}，如果想传输大数据，请设置PackageSize属性",
          PeerText(), length));
      return false;
    }
    buffer.Position = at + kTcpHead;
    // Added in 64 bits, since a large length could overflow 32. With at = 0, a digest and length
    // 100 it is 5 + 16 + 100 = 121.
    const std::int64_t frameEnd = std::int64_t{buffer.Position} + (md5crc_ ? kDigest : 0) + length;
    if (frameEnd > end) {
      Hold(state, bytes + at, end - at, length);
      return true;
    }
    state.stack = 0;
    const std::int32_t count = buffer.Count;
    // Narrowed to this frame so that its check and records cannot run into the next one, then
    // restored. Position is set to the frame's end whatever the handlers did, which also skips a
    // frame that failed its check.
    buffer.Count = static_cast<std::int32_t>(frameEnd);
    ResolveBuffer(buffer, true);
    buffer.Count = count;
    buffer.Position = static_cast<std::int32_t>(frameEnd);
  }
  return true;
}

}  // namespace Net::Wire
