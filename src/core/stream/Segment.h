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

#include "core/stream/ArraySegment.h"
#include "core/stream/SegmentPtr.h"
#include "core/stream/SharedBytes.h"
#include "core/stream/internal/Wire.h"
#include "core/stream/internal/WireElements.h"
#include "core/stream/internal/WireStream.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"

namespace Net::System {

// Element types whose arrays and lists Segment writes and reads.
template <typename T>
concept SegmentElement = detail::WireElement<T>;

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
  void Write(E value) { Compact(EnumBits(value)); }

  // 16 raw bytes: flags, hi, lo, mid, each a little-endian 32-bit word.
  void Write(const Rt::Decimal& value) { detail::WriteRaw(Buf(), Position, &value, 16); }
  // The flags word is taken as it comes.
  Rt::Decimal ReadDecimal() { return detail::ReadElement<Rt::Decimal>(Buf(), Position); }

  std::int8_t ReadSByte() {
    std::int8_t value;
    detail::ReadRaw(Buf(), Position, &value, 1);
    return value;
  }
  // True exactly when the byte is 1.
  bool ReadBoolean() { return ReadByte() == 1; }
  float ReadSingle() { return ReadFloat(); }

  // ---- arrays and lists ----------------------------------------------
  // Arrays and lists of 16-, 32- and 64-bit integers, char16_t, float,
  // dates, time spans and text come from WireStream, with their readers.

  // Byte arrays: the count only when recordLength is set, then the bytes.
  void Write(const std::vector<std::uint8_t>& value, bool recordLength = true);
  void Write(const std::vector<std::int8_t>& value, bool recordLength = true);
  template <typename T>
  requires SegmentElement<T> &&(!std::same_as<T, std::uint8_t>)&&(
      !std::same_as<T, std::int8_t>)void Write(const std::vector<T>& value) {
    detail::WriteSequence<T>(Buf(), Position, value, StringRecordSize);
  }
  template <SegmentElement T>
  void Write(const Rt::List<T>& value) {
    detail::WriteSequence<T>(Buf(), Position, value.Items(), StringRecordSize);
  }

  std::vector<std::int8_t> ReadSByteArray() {
    return detail::ReadArray<std::int8_t>(Buf(), Position);
  }
  std::vector<bool> ReadBooleanArray() { return detail::ReadArray<bool>(Buf(), Position); }
  std::vector<float> ReadSingleArray() { return ReadFloatArray(); }
  std::vector<Rt::Decimal> ReadDecimalArray() {
    return detail::ReadArray<Rt::Decimal>(Buf(), Position);
  }
  Rt::List<std::int8_t> ReadSByteList() { return detail::ReadList<std::int8_t>(Buf(), Position); }
  Rt::List<bool> ReadBooleanList() { return detail::ReadList<bool>(Buf(), Position); }
  Rt::List<float> ReadSingleList() { return ReadFloatList(); }
  Rt::List<Rt::Decimal> ReadDecimalList() { return detail::ReadList<Rt::Decimal>(Buf(), Position); }

  // ---- values chosen at run time -----------------------------------------
  // A plain Rt::Exception "错误!基类不能序列化这个类:{0}" (with the value's
  // text form, empty for null) is the failure of the writers below for a
  // type outside their list; nothing is written then.

  // One value by its run-time type: the 15 base kinds and enumerations.
  void WriteValue(const Rt::Object& value);
  template <typename T>
  void WriteValue(const T& value);
  // One value of the type's code, boxed; null for a code outside 3 to 16 and
  // 18 (nothing is read). An enumeration descriptor reads as its underlying
  // integer.
  Rt::Object ReadValue(const Rt::Type* type);
  Rt::Object ReadValue(Rt::TypeCode typeCode);
  // ReadValue of T's type as a T: an enumeration T takes the number read;
  // a null result unboxed to a value type throws NullReferenceException.
  template <typename T>
  T ReadValue();

  // An array by its element type (the base kinds except time spans).
  void WriteArray(const Rt::Object& value);
  template <typename T>
  void WriteArray(const std::vector<T>& array);
  // A list's elements as an array; a null or a value that is not a list
  // throws NullReferenceException.
  void WriteList(const Rt::Object& value);
  template <typename T>
  void WriteList(const Rt::List<T>& list);

  // An array of the element type's code, boxed as std::vector<E>; a code
  // outside 3 to 16 and 18 throws a plain Rt::Exception "错误!" before
  // anything is read.
  Rt::Object ReadArray(const Rt::Type* type);
  Rt::Object ReadArray(Rt::TypeCode typeCode);
  template <typename T>
  std::vector<T> ReadArray();
  // ReadArray(type) as a new list, boxed as Rt::List<E>.
  Rt::Object ReadList(const Rt::Type* type);
  template <typename T>
  Rt::List<T> ReadList();

  // A width-32 compact integer taken as a signed 32-bit number and made a
  // value of the enumeration (truncated to a narrower underlying type,
  // sign-extended to a 64-bit one). ArgumentException for a type that is not
  // an enumeration, before anything is read.
  Rt::Object ReadEnum(const Rt::Type* type);
  template <typename T>
  T ReadEnum();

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
    // The bit pattern sign-extended (signed) or zero-extended to 64 bits.
    const auto bits = std::is_signed_v<U> ? static_cast<std::uint64_t>(static_cast<std::int64_t>(n))
                                          : static_cast<std::uint64_t>(n);
    return detail::EnumBits32(detail::IntegerCode<U>(), bits);
  }

  [[noreturn]] static void ThrowCannotSerialize(const std::string& text);
  [[noreturn]] static void ThrowUnknownCode();

  std::atomic<std::int32_t> handles_{0};
  bool onHeap_ = false;
};

// ---- templates of the run-time dispatch ------------------------------------

namespace detail {

// A value's text form for the "cannot serialise" message; empty for null or
// for a type without a descriptor.
template <typename T>
std::string SerializeFailureText(const T& value) {
  if constexpr (Rt::detail::IsSharedPtr<T>) {
    if constexpr (Rt::Describable<typename T::element_type>)
      return value ? Rt::Object(value).ToString() : std::string();
    else
      return {};
  } else if constexpr (Rt::Describable<T>) {
    return Rt::Object(value).ToString();
  } else {
    return {};
  }
}

// The 15 base kinds that the run-time writers and readers handle.
template <typename T>
concept BaseValue = WireElement<T> && !std::same_as<T, Rt::TimeSpan>;

}  // namespace detail

template <typename T>
void Segment::WriteValue(const T& value) {
  if constexpr (std::is_same_v<T, Rt::Object>) {
    WriteValue(static_cast<const Rt::Object&>(value));
  } else if constexpr (detail::BaseValue<T> || std::is_enum_v<T>) {
    Write(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    Write(std::string_view(value));
  } else {
    ThrowCannotSerialize(detail::SerializeFailureText(value));
  }
}

template <typename T>
T Segment::ReadValue() {
  if constexpr (std::is_same_v<T, Rt::Object>) {
    return Rt::Object();  // System.Object has no code: nothing is read
  } else if constexpr (std::is_enum_v<T>) {
    // Read as WriteValue wrote it, whatever the underlying width.
    return ReadEnum<T>();
  } else if constexpr (detail::BaseValue<T>) {
    return detail::ReadElement<T>(Buf(), Position);
  } else if constexpr (Rt::detail::IsSharedPtr<T>) {
    return nullptr;
  } else {
    throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
  }
}

template <typename T>
void Segment::WriteArray(const std::vector<T>& array) {
  if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>) {
    Write(array, true);
  } else if constexpr (detail::BaseValue<T>) {
    Write(array);
  } else {
    ThrowCannotSerialize(detail::SerializeFailureText(array));
  }
}

template <typename T>
void Segment::WriteList(const Rt::List<T>& list) {
  WriteArray<T>(list.Items());
}

template <typename T>
std::vector<T> Segment::ReadArray() {
  if constexpr (detail::BaseValue<T>) {
    return detail::ReadArray<T>(Buf(), Position);
  } else if constexpr (std::is_enum_v<T>) {
    // The code is the underlying integer's: an array of it is not a T[].
    throw Rt::InvalidCastException(Rt::Format(
        "Unable to cast object of type '{0}[]' to type '{1}[]'.",
        Rt::TypeOf<std::underlying_type_t<T>>()->FullName(), Rt::TypeOf<T>()->FullName()));
  } else {
    ThrowUnknownCode();
  }
}

template <typename T>
Rt::List<T> Segment::ReadList() {
  return Rt::List<T>(ReadArray<T>());
}

template <typename T>
T Segment::ReadEnum() {
  if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    const auto number =
        static_cast<std::int32_t>(detail::ReadCompact<std::uint32_t>(Buf(), Position));
    return static_cast<T>(static_cast<U>(number));
  } else {
    throw Rt::ArgumentException("Type provided must be an Enum.", "enumType");
  }
}

}  // namespace Net::System
