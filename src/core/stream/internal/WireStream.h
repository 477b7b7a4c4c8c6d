// WireStream: the typed writers and readers that Segment and Segment2 share,
// over the cursor and buffer of the stream that derives from it.
//
// Arrays and lists: a width-32 compact count, then the elements; a count
// read from the stream is checked against the bytes that remain and
// InputLimits' MaxElements before anything is allocated. Array readers
// throw OverflowException for a negative count, list readers give an empty
// list.
//
// D provides `detail::Bytes* WireBuffer()` and `std::int32_t& WirePosition()`
// (friend access is enough). kStringLength is the number of length bytes its
// string writer puts into a record (2 for Segment, 4 for Segment2); readers
// accept any. Same thread contract as the deriving stream.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/stream/internal/Wire.h"
#include "core/stream/internal/WireElements.h"

namespace Net::System::detail {

// Element types whose arrays and lists both streams write.
template <typename T>
concept SharedElement = std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, char16_t> || std::same_as<T, std::int32_t> || std::same_as<T, std::uint32_t> ||
    std::same_as<T, float> || std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t> ||
    std::same_as<T, Rt::DateTime> || std::same_as<T, Rt::TimeSpan> || std::same_as<T, std::string>;

template <typename D, unsigned kStringLength>
class WireStream {
 public:
  // Writers are typed exactly: an argument that would need a conversion (a
  // char, a long long, a pointer) does not compile rather than pick a width.
  void WriteByte(std::uint8_t value) { WriteRaw(Buf(), Pos(), &value, 1); }
  void Write(bool value) { WriteByte(value ? 1 : 0); }
  void Write(std::int16_t value) { Compact(static_cast<std::uint16_t>(value)); }
  void Write(std::uint16_t value) { Compact(value); }
  void Write(char16_t value) { Compact(static_cast<std::uint16_t>(value)); }
  void Write(std::int32_t value) { Compact(static_cast<std::uint32_t>(value)); }
  void Write(std::uint32_t value) { Compact(value); }
  void Write(float value) { Compact(std::bit_cast<std::uint32_t>(value)); }
  void Write(std::int64_t value) { Compact(static_cast<std::uint64_t>(value)); }
  void Write(std::uint64_t value) { Compact(value); }
  void Write(double value) { Compact(std::bit_cast<std::uint64_t>(value)); }
  // Text as a string record. Invalid UTF-8 is written as U+FFFD; a text
  // longer than the record's length bytes can hold throws
  // ArgumentOutOfRangeException before anything is written.
  void Write(std::string_view value) { WriteStringRecord(Buf(), Pos(), value, kStringLength); }
  void Write(const char* value) { Write(value ? std::string_view(value) : std::string_view()); }
  // Ticks as a width-64 compact integer; a date's kind is not written.
  void Write(const Rt::DateTime& value) { Compact(static_cast<std::uint64_t>(value.Ticks)); }
  void Write(const Rt::TimeSpan& value) { Compact(static_cast<std::uint64_t>(value.Ticks)); }
  // Arrays and lists of the element types both streams write.
  template <SharedElement T>
  void Write(const std::vector<T>& value) {
    WriteSequence<T>(Buf(), Pos(), value, kStringLength);
  }
  template <SharedElement T>
  void Write(const Rt::List<T>& value) {
    WriteSequence<T>(Buf(), Pos(), value.Items(), kStringLength);
  }
  template <typename T>
  requires(!std::is_enum_v<T> &&
           !std::is_convertible_v<T, std::string_view>) void Write(T) = delete;

  std::uint8_t ReadByte() {
    std::uint8_t value;
    ReadRaw(Buf(), Pos(), &value, 1);
    return value;
  }
  std::int16_t ReadInt16() { return static_cast<std::int16_t>(Compact<std::uint16_t>()); }
  std::uint16_t ReadUInt16() { return Compact<std::uint16_t>(); }
  char16_t ReadChar() { return static_cast<char16_t>(Compact<std::uint16_t>()); }
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(Compact<std::uint32_t>()); }
  std::uint32_t ReadUInt32() { return Compact<std::uint32_t>(); }
  float ReadFloat() { return std::bit_cast<float>(Compact<std::uint32_t>()); }
  std::int64_t ReadInt64() { return static_cast<std::int64_t>(Compact<std::uint64_t>()); }
  std::uint64_t ReadUInt64() { return Compact<std::uint64_t>(); }
  double ReadDouble() { return std::bit_cast<double>(Compact<std::uint64_t>()); }
  // Never null: the byte 0 gives empty text. Invalid UTF-8 reads as U+FFFD.
  std::string ReadString() { return ReadStringRecord(Buf(), Pos()); }
  // Kind unspecified; ticks outside 0 to DateTime::MaxTicks throw
  // ArgumentOutOfRangeException.
  Rt::DateTime ReadDateTime() { return ReadElement<Rt::DateTime>(Buf(), Pos()); }
  Rt::TimeSpan ReadTimeSpan() { return ReadElement<Rt::TimeSpan>(Buf(), Pos()); }

  std::vector<std::uint8_t> ReadByteArray() { return ReadArray<std::uint8_t>(Buf(), Pos()); }
  std::vector<std::int16_t> ReadInt16Array() { return ReadArray<std::int16_t>(Buf(), Pos()); }
  std::vector<std::uint16_t> ReadUInt16Array() { return ReadArray<std::uint16_t>(Buf(), Pos()); }
  std::vector<char16_t> ReadCharArray() { return ReadArray<char16_t>(Buf(), Pos()); }
  std::vector<std::int32_t> ReadInt32Array() { return ReadArray<std::int32_t>(Buf(), Pos()); }
  std::vector<std::uint32_t> ReadUInt32Array() { return ReadArray<std::uint32_t>(Buf(), Pos()); }
  std::vector<float> ReadFloatArray() { return ReadArray<float>(Buf(), Pos()); }
  std::vector<std::int64_t> ReadInt64Array() { return ReadArray<std::int64_t>(Buf(), Pos()); }
  std::vector<std::uint64_t> ReadUInt64Array() { return ReadArray<std::uint64_t>(Buf(), Pos()); }
  std::vector<double> ReadDoubleArray() { return ReadArray<double>(Buf(), Pos()); }
  std::vector<Rt::DateTime> ReadDateTimeArray() { return ReadArray<Rt::DateTime>(Buf(), Pos()); }
  std::vector<Rt::TimeSpan> ReadTimeSpanArray() { return ReadArray<Rt::TimeSpan>(Buf(), Pos()); }
  std::vector<std::string> ReadStringArray() { return ReadArray<std::string>(Buf(), Pos()); }

  Rt::List<std::uint8_t> ReadByteList() { return ReadList<std::uint8_t>(Buf(), Pos()); }
  Rt::List<std::int16_t> ReadInt16List() { return ReadList<std::int16_t>(Buf(), Pos()); }
  Rt::List<std::uint16_t> ReadUInt16List() { return ReadList<std::uint16_t>(Buf(), Pos()); }
  Rt::List<char16_t> ReadCharList() { return ReadList<char16_t>(Buf(), Pos()); }
  Rt::List<std::int32_t> ReadInt32List() { return ReadList<std::int32_t>(Buf(), Pos()); }
  Rt::List<std::uint32_t> ReadUInt32List() { return ReadList<std::uint32_t>(Buf(), Pos()); }
  Rt::List<float> ReadFloatList() { return ReadList<float>(Buf(), Pos()); }
  Rt::List<std::int64_t> ReadInt64List() { return ReadList<std::int64_t>(Buf(), Pos()); }
  Rt::List<std::uint64_t> ReadUInt64List() { return ReadList<std::uint64_t>(Buf(), Pos()); }
  Rt::List<double> ReadDoubleList() { return ReadList<double>(Buf(), Pos()); }
  Rt::List<Rt::DateTime> ReadDateTimeList() { return ReadList<Rt::DateTime>(Buf(), Pos()); }
  Rt::List<Rt::TimeSpan> ReadTimeSpanList() { return ReadList<Rt::TimeSpan>(Buf(), Pos()); }
  Rt::List<std::string> ReadStringList() { return ReadList<std::string>(Buf(), Pos()); }

 protected:
  WireStream() = default;

  Bytes* Buf() { return static_cast<D*>(this)->WireBuffer(); }
  std::int32_t& Pos() { return static_cast<D*>(this)->WirePosition(); }

  template <std::unsigned_integral U>
  void Compact(U value) {
    WriteCompact(Buf(), Pos(), value);
  }
  template <std::unsigned_integral U>
  U Compact() {
    return ReadCompact<U>(Buf(), Pos());
  }
};

}  // namespace Net::System::detail
