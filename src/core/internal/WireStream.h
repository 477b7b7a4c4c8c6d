// WireStream: the typed writers and readers that Segment and Segment2 share,
// over the cursor and buffer of the stream that derives from it.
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

#include "core/internal/Wire.h"

namespace Net::System::detail {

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
  template <typename T>
    requires(!std::is_enum_v<T> && !std::is_convertible_v<T, std::string_view>)
  void Write(T) = delete;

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
