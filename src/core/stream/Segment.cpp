/*
 * Moves typed values, arrays and raw blocks in and out of a shared byte array, mostly at one
 * cursor, Position. When a type is known only at run time, WithCodeType picks the typed template
 * that does the work. Heap segments live by a handle count that starts in Adopt; when the last
 * handle goes, SegmentRelease frees the segment, or first offers it to the pool if it was still in
 * use. The pool's hooks must be installed before that, because without them Dispose does nothing
 * and a dropped pool segment is simply freed.
 */
#include "core/stream/Segment.h"

#include <cstring>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::System {
namespace {

// Null until SetPoolHooks runs, so callers test the loaded pointer before calling it.
std::atomic<void (*)(Segment&) noexcept> pushHook{nullptr};
std::atomic<void (*)(Segment&) noexcept> lostHook{nullptr};

// Runs while Buffer is being initialised, before the constructor dereferences Buffer to fill
// length. The class must keep declaring Buffer ahead of length.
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
  // The size is known only after the delegated constructor has rejected a null buffer, hence the 0
  // passed for Count above.
  Count = length;
}

Segment::Segment(SharedBytes buffer) : Segment(std::move(buffer), true) {}

// Starts in use (isDespose clear), so dropping the first handle without a Push already takes the
// lost path in SegmentRelease.
Segment::Segment(PooledTag, std::int32_t size)
    : Buffer(MakeSharedBytes(static_cast<std::size_t>(size))),
      Offset(0),
      Count(size),
      Position(0),
      isDespose(false),
      length(size),
      isRecovery(true) {}

SegmentPtr Segment::Adopt(Segment* segment) {
  // SegmentAddRef refuses a segment without this flag, so it is set before the first handle is
  // taken.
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
  // Must precede the constructor's cast to size_t, which would turn -1 into a huge size.
  if (size < 0) throw Rt::ArgumentOutOfRangeException("size");
  return Adopt(new Segment(PooledTag{}, size));
}

void Segment::SetPoolHooks(PoolHooks hooks) noexcept {
  // Release pairs with the acquire loads in Dispose and SegmentRelease: a thread that sees a hook
  // also sees the setup done before it was stored.
  pushHook.store(hooks.push, std::memory_order_release);
  lostHook.store(hooks.lost, std::memory_order_release);
}

std::uint8_t& Segment::operator[](std::int32_t index) { return *detail::At(Buf(), index, 1); }

void Segment::Write(const void* ptr, std::int32_t count) {
  if (count < 0) throw Rt::ArgumentOutOfRangeException("count");
  // A null pointer is accepted for an empty block.
  if (ptr == nullptr && count > 0) detail::ThrowNullBuffer();
  detail::WriteRaw(Buf(), Position, ptr, static_cast<std::size_t>(count));
}

void Segment::Write(const std::vector<std::uint8_t>& value, std::int32_t index,
                    std::int32_t count) {
  detail::WriteBlock(Buf(), Position, value, index, count);
}

std::vector<std::uint8_t> Segment::Read(std::int32_t count) {
  auto bytes = detail::CopyOut(Buf(), Position, count);
  // Moved only after the copy succeeded, so a failed read leaves the cursor alone. From Position
  // 4, a count of 3 returns bytes 4 to 6 and leaves 7.
  Position += count;
  return bytes;
}

ArraySegment Segment::ReadAS(std::int32_t count) {
  if (count < 0) throw Rt::ArgumentOutOfRangeException("count");
  // The view must lie inside the buffer: whoever indexes it trusts it.
  detail::At(Buf(), Position, static_cast<std::size_t>(count));
  // The view shares the array: it keeps the memory alive, but shows whatever is written there
  // later, including by the pool's next user.
  ArraySegment view(Buffer, Position, count);
  Position += count;
  return view;
}

void Segment::Write(const std::vector<std::uint8_t>& value, bool recordLength) {
  // Without the count, the reader has to know the length itself, for instance to call Read(count).
  if (recordLength)
    detail::WriteSequence<std::uint8_t>(Buf(), Position, value, StringRecordSize);
  else
    detail::WriteRaw(Buf(), Position, value.data(), value.size());
}

void Segment::Write(const std::vector<std::int8_t>& value, bool recordLength) {
  if (recordLength)
    detail::WriteSequence<std::int8_t>(Buf(), Position, value, StringRecordSize);
  else
    detail::WriteRaw(Buf(), Position, value.data(), value.size());
}

// ---- values chosen at run time --------------------------------------------

void Segment::ThrowCannotSerialize(const std::string& text) {
  throw Rt::Exception(Rt::Format("错误!基类不能序列化这个类:{0}", text));
}

void Segment::ThrowUnknownCode() { throw Rt::Exception("错误!"); }

void Segment::WriteValue(const Rt::Object& value) {
  const Rt::Type* type = value.Type();
  if (type == nullptr) ThrowCannotSerialize({});
  if (type->IsEnum()) {
    const auto number = static_cast<std::uint64_t>(type->EnumToInt64(value));
    // A 64-bit value is folded first: 0x100000002 gives 1 xor 2 = 3, written as the bytes 1, 3.
    Compact(detail::EnumBits32(type->UnderlyingType()->Code(), number));
    return;
  }
  // A code without an element type arrives as E = void, so the lambda must compile for void as
  // well as for real types.
  detail::WithCodeType(type->Code(), [&]<typename E>() {
    if constexpr (std::is_void_v<E>)
      ThrowCannotSerialize(value.ToString());
    else
      Write(value.Ref<E>());
  });
}

Rt::Object Segment::ReadValue(const Rt::Type* type) {
  if (type == nullptr) return {};
  if (type->IsEnum()) {
    // Read as WriteValue wrote it (a width-32 number whatever the
    // underlying width), boxed as the underlying integer.
    const auto number = static_cast<std::int32_t>(Compact<std::uint32_t>());
    // A signed 8-bit -1 was written as 0xFFFFFFFF; it is read as -1 and the narrowing cast keeps
    // -1.
    return detail::WithCodeType(type->UnderlyingType()->Code(), [&]<typename E>() -> Rt::Object {
      if constexpr (std::is_integral_v<E> && !std::is_same_v<E, bool> &&
                    !std::is_same_v<E, char16_t>)
        return Rt::Object(static_cast<E>(number));
      else
        return {};
    });
  }
  return ReadValue(type->Code());
}

Rt::Object Segment::ReadValue(Rt::TypeCode typeCode) {
  return detail::WithCodeType(typeCode, [&]<typename E>() -> Rt::Object {
    if constexpr (std::is_void_v<E>)
      return {};
    else
      return Rt::Object(detail::ReadElement<E>(Buf(), Position));
  });
}

void Segment::WriteArray(const Rt::Object& value) {
  const Rt::Type* type = value.Type();
  if (type == nullptr) ThrowCannotSerialize({});
  const Rt::Type* element = type->IsArray() ? type->ElementType() : nullptr;
  // An enumeration's code is its underlying integer's, so the dispatch below would ask for a
  // vector of the wrong type.
  if (element == nullptr || element->IsEnum()) ThrowCannotSerialize(value.ToString());
  detail::WithCodeType(element->Code(), [&]<typename E>() {
    if constexpr (std::is_void_v<E>)
      ThrowCannotSerialize(value.ToString());
    else
      WriteArray<E>(value.Ref<std::vector<E>>());
  });
}

void Segment::WriteList(const Rt::Object& value) {
  const Rt::Type* type = value.Type();
  if (type == nullptr || type->Kind() != Rt::TypeKind::List || type->GenericArguments().empty())
    throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
  const Rt::Type* element = type->GenericArguments()[0];
  // The list's elements as an array: only base kinds have a writer.
  if (element->IsEnum()) ThrowCannotSerialize(element->FullName() + "[]");
  // The list's own vector goes through the array writer, so ReadArray can read what WriteList
  // wrote.
  detail::WithCodeType(element->Code(), [&]<typename E>() {
    if constexpr (std::is_void_v<E>)
      ThrowCannotSerialize(element->FullName() + "[]");
    else
      WriteArray<E>(value.Ref<Rt::List<E>>().Items());
  });
}

Rt::Object Segment::ReadArray(const Rt::Type* type) {
  if (type == nullptr) ThrowUnknownCode();
  return ReadArray(type->Code());
}

Rt::Object Segment::ReadArray(Rt::TypeCode typeCode) {
  // An unknown code throws here, whereas ReadValue returns null for it.
  return detail::WithCodeType(typeCode, [&]<typename E>() -> Rt::Object {
    if constexpr (std::is_void_v<E>)
      ThrowUnknownCode();
    else
      return Rt::Object(detail::ReadArray<E>(Buf(), Position));
  });
}

Rt::Object Segment::ReadList(const Rt::Type* type) {
  if (type == nullptr) ThrowUnknownCode();
  // Goes by code alone, so an enumeration descriptor yields a list of its underlying integers.
  return detail::WithCodeType(type->Code(), [&]<typename E>() -> Rt::Object {
    if constexpr (std::is_void_v<E>)
      ThrowUnknownCode();
    else
      return Rt::Object(Rt::List<E>(detail::ReadArray<E>(Buf(), Position)));
  });
}

Rt::Object Segment::ReadEnum(const Rt::Type* type) {
  if (type == nullptr) throw Rt::ArgumentNullException("enumType");
  if (!type->IsEnum()) throw Rt::ArgumentException("Type provided must be an Enum.", "enumType");
  // The compact form carries an unsigned pattern; the cast restores the sign, so 0xFFFFFFFF
  // becomes -1 before any widening.
  const auto number = static_cast<std::int32_t>(Compact<std::uint32_t>());
  return type->EnumFromInt64(number);
}

// ---- content and cursor ---------------------------------------------------

void Segment::Flush(bool resetPos) {
  // Has to run before the cursor is reset. With Count 10, Position 14 raises Count to 14, while
  // Position 6 leaves it at 10.
  if (Position > Count) Count = Position;
  if (resetPos) Position = Offset;
}

std::vector<std::uint8_t> Segment::ToArray(bool recovery, bool resetPos) {
  Flush(resetPos);
  auto bytes = detail::CopyOut(Buf(), Offset, Count);
  // Last, because once back in the pool the buffer may be taken and overwritten by another thread.
  // If the copy throws, the segment stays in use.
  if (recovery) Dispose();
  return bytes;
}

void Segment::SetLength(std::int32_t value) {
  // Shrinking pulls the cursor back to the new end; growing leaves it where it is.
  if (Position > value) Position = value;
  Count = value;
}

void Segment::SetPositionLength(std::int32_t value) {
  Count = value;
  Position = value;
}

std::string Segment::ToString() const {
  // A closed segment has no Buffer and shows 0 here, though length keeps its old value.
  const std::int32_t size = Buffer ? detail::LengthOf(*Buffer) : 0;
  // Wrapping difference, as the managed original computes it.
  const auto window = static_cast<std::int32_t>(static_cast<std::uint32_t>(Count) -
                                                static_cast<std::uint32_t>(Offset));
  return Rt::Format("byte[{0}] index:{1} count:{2} size:{3}", size, Offset, Count, window);
}

void Segment::Dispose() {
  if (!isRecovery) return;
  // A repeated Dispose still reaches the hook; BufferPool::Push ignores it because isDespose is
  // already set.
  if (auto push = pushHook.load(std::memory_order_acquire)) push(*this);
}

void Segment::Close() {
  // With this cleared, Dispose does nothing, Push and Take refuse the segment, and its last handle
  // just frees it.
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
  // fetch_sub returns the old count, so 1 means this was the last handle. acq_rel makes other
  // threads' earlier writes visible before the delete.
  if (segment->handles_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (segment->isRecovery && !segment->isDespose) {
    // A pool segment lost while in use: report it and give it back. This
    // frame holds it while the hooks run; the pool keeps it by taking a
    // handle of its own.
    segment->handles_.store(1, std::memory_order_relaxed);
    if (auto lost = lostHook.load(std::memory_order_acquire)) lost(*segment);
    if (auto push = pushHook.load(std::memory_order_acquire)) push(*segment);
    // If the pool kept a handle the count was 2, and this thread must not touch the segment again,
    // as another may already own it. Otherwise it was 1 and the segment is freed.
    if (segment->handles_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  }
  delete segment;
}

}  // namespace detail
}  // namespace Net::System
