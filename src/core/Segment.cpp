#include "core/Segment.h"

#include <cstring>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::System {
namespace {

std::atomic<void (*)(Segment&) noexcept> pushHook{nullptr};
std::atomic<void (*)(Segment&) noexcept> lostHook{nullptr};

SharedBytes Checked(SharedBytes buffer) {
  if (!buffer) detail::ThrowNullBuffer();
  return buffer;
}

}  // namespace

Segment::Segment(SharedBytes buffer, std::int32_t index, std::int32_t count, bool /*isRecovery*/)
    : Buffer(Checked(std::move(buffer))),
      Offset(index),
      Count(count),
      Position(index),
      isDespose(true),
      length(detail::LengthOf(*Buffer)),
      isRecovery(false) {}

Segment::Segment(SharedBytes buffer, bool recovery) : Segment(std::move(buffer), 0, 0, recovery) {
  Count = length;
}

Segment::Segment(SharedBytes buffer) : Segment(std::move(buffer), true) {}

Segment::Segment(PooledTag, std::int32_t size)
    : Buffer(MakeSharedBytes(static_cast<std::size_t>(size))),
      Offset(0),
      Count(size),
      Position(0),
      isDespose(false),
      length(size),
      isRecovery(true) {}

SegmentPtr Segment::Adopt(Segment* segment) {
  segment->onHeap_ = true;
  return SegmentPtr(segment);
}

SegmentPtr Segment::Create(SharedBytes buffer, std::int32_t index, std::int32_t count,
                           bool recovery) {
  return Adopt(new Segment(std::move(buffer), index, count, recovery));
}

SegmentPtr Segment::Create(SharedBytes buffer, bool recovery) {
  return Adopt(new Segment(std::move(buffer), recovery));
}

SegmentPtr Segment::Create(SharedBytes buffer) { return Adopt(new Segment(std::move(buffer))); }

SegmentPtr Segment::CreatePooled(std::int32_t size) {
  if (size < 0) throw Rt::ArgumentOutOfRangeException("size");
  return Adopt(new Segment(PooledTag{}, size));
}

void Segment::SetPoolHooks(PoolHooks hooks) noexcept {
  pushHook.store(hooks.push, std::memory_order_release);
  lostHook.store(hooks.lost, std::memory_order_release);
}

std::uint8_t& Segment::operator[](std::int32_t index) { return *detail::At(Buf(), index, 1); }

void Segment::Write(const void* ptr, std::int32_t count) {
  if (count < 0) throw Rt::ArgumentOutOfRangeException("count");
  if (ptr == nullptr && count > 0) detail::ThrowNullBuffer();
  detail::WriteRaw(Buf(), Position, ptr, static_cast<std::size_t>(count));
}

void Segment::Write(const std::vector<std::uint8_t>& value, std::int32_t index,
                    std::int32_t count) {
  detail::WriteBlock(Buf(), Position, value, index, count);
}

std::vector<std::uint8_t> Segment::Read(std::int32_t count) {
  auto bytes = detail::CopyOut(Buf(), Position, count);
  Position += count;
  return bytes;
}

ArraySegment Segment::ReadAS(std::int32_t count) {
  if (count < 0) throw Rt::ArgumentOutOfRangeException("count");
  // The view must lie inside the buffer: whoever indexes it trusts it.
  detail::At(Buf(), Position, static_cast<std::size_t>(count));
  ArraySegment view(Buffer, Position, count);
  Position += count;
  return view;
}

void Segment::Flush(bool resetPos) {
  if (Position > Count) Count = Position;
  if (resetPos) Position = Offset;
}

std::vector<std::uint8_t> Segment::ToArray(bool recovery, bool resetPos) {
  Flush(resetPos);
  auto bytes = detail::CopyOut(Buf(), Offset, Count);
  if (recovery) Dispose();
  return bytes;
}

void Segment::SetLength(std::int32_t value) {
  if (Position > value) Position = value;
  Count = value;
}

void Segment::SetPositionLength(std::int32_t value) {
  Count = value;
  Position = value;
}

std::string Segment::ToString() const {
  const std::int32_t size = Buffer ? detail::LengthOf(*Buffer) : 0;
  // Wrapping difference, as the managed original computes it.
  const auto window = static_cast<std::int32_t>(static_cast<std::uint32_t>(Count) -
                                                static_cast<std::uint32_t>(Offset));
  return Rt::Format("byte[{0}] index:{1} count:{2} size:{3}", size, Offset, Count, window);
}

void Segment::Dispose() {
  if (!isRecovery) return;
  if (auto push = pushHook.load(std::memory_order_acquire)) push(*this);
}

void Segment::Close() {
  isRecovery = false;
  isDespose = true;
  Buffer.reset();
}

namespace detail {

void SegmentAddRef(Segment* segment) {
  if (!segment->onHeap_)
    throw Rt::InvalidOperationException(
        "A handle can only be taken to a segment made by Segment::Create or CreatePooled.");
  segment->handles_.fetch_add(1, std::memory_order_relaxed);
}

void SegmentRelease(Segment* segment) noexcept {
  if (segment->handles_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (segment->isRecovery && !segment->isDespose) {
    // A pool segment lost while in use: report it and give it back. This
    // frame holds it while the hooks run; the pool keeps it by taking a
    // handle of its own.
    segment->handles_.store(1, std::memory_order_relaxed);
    if (auto lost = lostHook.load(std::memory_order_acquire)) lost(*segment);
    if (auto push = pushHook.load(std::memory_order_acquire)) push(*segment);
    if (segment->handles_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  }
  delete segment;
}

}  // namespace detail
}  // namespace Net::System
