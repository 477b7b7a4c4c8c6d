// An in-memory byte stream with typed little-endian reads and writes: 16-,
// 32- and 64-bit integers, floats, a one-byte bool and the UTF8String form
// (an unsigned 16-bit little-endian byte count, then that many bytes of
// UTF-8). The version files are read with it.
//
// Made empty it grows as it is written; made over bytes it is fixed to
// their length, as the platform's memory stream is. Every typed read checks
// the bytes that remain: a read past the end throws IndexOutOfRangeException
// and leaves the position where it was; only ReadBool reads false there.
// One thread at a time per stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class MMO_MemoryStream {
 public:
  MMO_MemoryStream() = default;
  explicit MMO_MemoryStream(std::vector<std::uint8_t> bytes);
  explicit MMO_MemoryStream(std::span<const std::uint8_t> bytes);
  MMO_MemoryStream(const MMO_MemoryStream&) = delete;
  MMO_MemoryStream& operator=(const MMO_MemoryStream&) = delete;
  MMO_MemoryStream(MMO_MemoryStream&&) = default;
  MMO_MemoryStream& operator=(MMO_MemoryStream&&) = default;

  std::int64_t Position() const { return static_cast<std::int64_t>(position_); }
  // Throws ArgumentOutOfRangeException for a negative value; a position past
  // the end is allowed, as the platform's stream allows it.
  void Position(std::int64_t value);
  std::int64_t Length() const { return static_cast<std::int64_t>(data_.size()); }
  // The bytes from the start to Length().
  std::vector<std::uint8_t> ToArray() const { return data_; }
  std::span<const std::uint8_t> Bytes() const { return data_; }

  // Raw access as the platform's stream gives it: Read copies up to
  // buffer.size() bytes and returns how many (0 at the end); ReadByte gives
  // -1 at the end. Writes grow a growable stream (a gap is zero-filled) and
  // throw NotSupportedException past the end of a fixed one.
  std::size_t Read(std::span<std::uint8_t> buffer);
  int ReadByte();
  void Write(std::span<const std::uint8_t> bytes);
  void WriteByte(std::uint8_t value);

  std::int16_t ReadShort();
  std::uint16_t ReadUShort();
  std::int32_t ReadInt();
  std::uint32_t ReadUInt();
  std::int64_t ReadLong();
  std::uint64_t ReadULong();
  float ReadFloat();
  double ReadDouble();
  // One byte, true exactly when it is 1; the end of the stream reads false.
  bool ReadBool();
  // Invalid UTF-8 becomes U+FFFD. A length past the end or InputLimits'
  // MaxTextBytes throws IndexOutOfRangeException and reads nothing.
  std::string ReadUTF8String();

  void WriteShort(std::int16_t value);
  void WriteUShort(std::uint16_t value);
  void WriteInt(std::int32_t value);
  void WriteUInt(std::uint32_t value);
  void WriteLong(std::int64_t value);
  void WriteULong(std::uint64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteBool(bool value);
  // An empty text writes the count 0 alone. A text whose UTF-8 form has
  // 65,536 bytes or more throws ArgumentOutOfRangeException "字符串超出范围"
  // and writes nothing.
  void WriteUTF8String(std::string_view value);

 private:
  // The next `count` bytes, advancing past them; throws when fewer remain.
  const std::uint8_t* Take(std::size_t count);
  std::uint64_t ReadLittle(std::size_t count);
  void WriteLittle(std::uint64_t value, std::size_t count);

  std::vector<std::uint8_t> data_;
  std::size_t position_ = 0;
  bool expandable_ = true;
};
