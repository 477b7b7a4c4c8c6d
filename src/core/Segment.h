// Segment: the framework's byte stream, a byte array with a window (Offset,
// Count) and a cursor (Position), and the typed writers and readers that
// define the wire encoding of every single value.
//
// Encoding (little-endian on every host): integers wider than 8 bits, floats
// (as IEEE 754 bit patterns), ticks and enumeration values are compact
// integers of their own width: one count byte n, then the n low bytes of the
// unsigned pattern up to the most significant non-zero one; zero is the byte
// 0, a negative value takes every byte of its width. Text is a string record:
// 0 for empty text, else 2, the UTF-8 length in two little-endian bytes, then
// the UTF-8. Writers never grow the buffer and never look at Count; every
// access outside Buffer throws IndexOutOfRangeException and touches nothing.
//
// Lifetime. A Segment is shared by reference through SegmentPtr, an intrusive
// handle; Create and CreatePooled make heap segments for it. A Segment may
// also live on the stack (a read segment over received bytes), but then no
// handle may be taken to it. The contract with the buffer pool:
//  - Only CreatePooled(size) makes a segment that belongs to the pool
//    (isRecovery set, over a new zeroed array of size bytes). A segment over
//    a caller's array never does, whatever its constructor was told, so the
//    pool never hands out memory that someone else still holds.
//  - The pool installs its hooks once with SetPoolHooks: `push` is what
//    Dispose (and ToArray with recovery) calls for a pool segment; `lost` is
//    called when the last handle of a pool segment goes away while it is in
//    use (isRecovery set, isDespose clear), just before that segment is
//    handed to `push`. Both run on the thread that dropped or disposed it,
//    with no lock of the segment held; `push` may keep the segment by taking
//    a new SegmentPtr to it, otherwise it is freed when the hook returns.
//  - The pool resets a segment it hands out through the public fields
//    (Offset, Count, Position, isDespose, referenceCount) under its own lock.
//    A handle released under the pool lock never re-enters the pool unless
//    the segment is a pool segment in use, which a stack never holds.
//
// Threads: a Segment is used by one thread at a time and has no lock; it
// moves between threads with the pool, a queue entry or a record. Handles may
// be copied and dropped on any thread.
#pragma once

#include <atomic>
#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ArraySegment.h"
#include "core/SegmentPtr.h"
#include "core/SharedBytes.h"
#include "core/internal/Wire.h"
#include "core/internal/WireStream.h"

namespace Net::System {

class Segment final : public detail::WireStream<Segment, 2> {
 public:
  // Count byte of every non-empty string record and the number of length
  // bytes after it.
  static constexpr std::uint8_t StringRecordSize = 2;

  // The storage. Replacing it does not change `length`.
  SharedBytes Buffer;
  // Start of the window; where Flush and ToArray put the cursor back.
  std::int32_t Offset = 0;
  // Size of the content: a length from Offset for a segment made over a
  // window, an absolute end index for Flush, ToArray, SetLength and
  // SetPositionLength. Both agree when Offset is 0.
  std::int32_t Count = 0;
  // The cursor: an absolute index into Buffer.
  std::int32_t Position = 0;

  // Framework-internal lifetime state; the pool reads and writes it under its
  // lock. isDespose: not in use. length: Buffer's length at construction.
  // isRecovery: belongs to the pool. referenceCount: times the pool handed
  // the segment out since its last sweep.
  bool isDespose = true;
  std::int32_t length = 0;
  bool isRecovery = false;
  std::int32_t referenceCount = 0;

  // A segment over buffer with Offset = Position = index and Count = count.
  // isRecovery is accepted for the callers' sake; a caller's array never
  // belongs to the pool, so the segment starts disposed and not recoverable.
  // A null buffer throws NullReferenceException.
  Segment(SharedBytes buffer, std::int32_t index, std::int32_t count, bool isRecovery);
  // The same over the whole array.
  Segment(SharedBytes buffer, bool isRecovery);
  // The conversion from a byte array: the whole array.
  Segment(SharedBytes buffer);

  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;
  ~Segment() = default;

  // Heap segments for SegmentPtr, with the constructors' arguments.
  static SegmentPtr Create(SharedBytes buffer, std::int32_t index, std::int32_t count,
                           bool isRecovery);
  static SegmentPtr Create(SharedBytes buffer, bool isRecovery);
  static SegmentPtr Create(SharedBytes buffer);
  // For the pool: a segment of its own over a new zeroed array of `size`
  // bytes: Offset = Position = 0, Count = size, isRecovery set, isDespose
  // clear, referenceCount 0.
  static SegmentPtr CreatePooled(std::int32_t size);

  struct PoolHooks {
    void (*push)(Segment& segment) noexcept = nullptr;
    void (*lost)(Segment& segment) noexcept = nullptr;
  };
  // Installed once by the buffer pool before it makes its first segment.
  static void SetPoolHooks(PoolHooks hooks) noexcept;

  std::int32_t Length() const { return length; }

  // The byte of Buffer at an absolute index (Offset is not added).
  std::uint8_t& operator[](std::int32_t index);

  // The conversion to a byte array: Buffer itself, not a copy.
  operator const SharedBytes&() const { return Buffer; }

  // ---- single values --------------------------------------------------
  // WriteByte, Write of bool, 16-, 32- and 64-bit integers, char16_t,
  // float, double and text, ReadByte, ReadInt16 ... ReadDouble, ReadChar and
  // ReadString come from WireStream (string records with 2 length bytes).

  using WireStream::Write;
  void WriteSByte(std::int8_t value) { detail::WriteRaw(Buf(), Position, &value, 1); }
  void Write(std::uint8_t value) { WriteByte(value); }
  void Write(std::int8_t value) { WriteSByte(value); }
  // An enumeration value: its number made 32 bits wide (signed 8-bit
  // sign-extended, other 8- and 16-bit values zero-extended, 64-bit values
  // the exclusive-or of their halves), as a width-32 compact integer.
  template <typename E>
    requires std::is_enum_v<E>
  void Write(E value) {
    Compact(EnumBits(value));
  }

  std::int8_t ReadSByte() {
    std::int8_t value;
    detail::ReadRaw(Buf(), Position, &value, 1);
    return value;
  }
  // True exactly when the byte is 1.
  bool ReadBoolean() { return ReadByte() == 1; }
  float ReadSingle() { return ReadFloat(); }

  // ---- raw blocks -----------------------------------------------------

  // Copies count bytes from ptr at Position.
  void Write(const void* ptr, std::int32_t count);
  // Copies count bytes of value from index at Position, with no count prefix.
  void Write(const std::vector<std::uint8_t>& value, std::int32_t index, std::int32_t count);
  // A copy of the count bytes at Position.
  std::vector<std::uint8_t> Read(std::int32_t count);
  // A view (Buffer, Position, count) of the count bytes at Position.
  ArraySegment ReadAS(std::int32_t count);

  // ---- content and cursor ---------------------------------------------

  // Count = max(Count, Position); then, if resetPos, Position = Offset.
  void Flush(bool resetPos = true);
  // Flush(resetPos), then a copy of Count bytes from Offset; with recovery
  // the segment is then disposed (back to the pool when it is the pool's).
  std::vector<std::uint8_t> ToArray(bool recovery = false, bool resetPos = false);
  void SetLength(std::int32_t value);
  void SetPositionLength(std::int32_t value);
  // "byte[{0}] index:{1} count:{2} size:{3}".
  std::string ToString() const;

  // ---- lifetime -------------------------------------------------------

  // Back to the pool when the segment is the pool's; otherwise nothing.
  void Dispose();
  // Unusable from now on and never pooled again: drops Buffer.
  void Close();

 private:
  struct PooledTag {};
  Segment(PooledTag, std::int32_t size);

  friend void detail::SegmentAddRef(Segment* segment);
  friend void detail::SegmentRelease(Segment* segment) noexcept;
  static SegmentPtr Adopt(Segment* segment);

  friend class detail::WireStream<Segment, 2>;
  detail::Bytes* WireBuffer() { return Buffer.get(); }
  std::int32_t& WirePosition() { return Position; }

  template <typename E>
  static std::uint32_t EnumBits(E value) {
    using U = std::underlying_type_t<E>;
    const auto n = static_cast<U>(value);
    if constexpr (sizeof(U) == 8) {
      const auto bits = static_cast<std::uint64_t>(n);
      return static_cast<std::uint32_t>(bits ^ (bits >> 32));
    } else if constexpr (sizeof(U) == 1 && std::is_signed_v<U>) {
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
    } else {
      return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<U>>(n));
    }
  }

  std::atomic<std::int32_t> handles_{0};
  bool onHeap_ = false;
};

}  // namespace Net::System
