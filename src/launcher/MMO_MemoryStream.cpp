/*
 * Keeps a byte vector and one position that reads and writes share, so a caller that has written
 * must move the position back before reading the same bytes. Multi-byte reads go through
 * ReadLittle to Take, the one place where their bounds are checked, and typed writes end in Write,
 * where a stream grows or refuses. Numbers are put together byte by byte, so the stored order does
 * not depend on the host's own byte order.
 */
#include "launcher/MMO_MemoryStream.h"

#include <bit>
#include <cstring>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/Utf.h"

namespace {

constexpr const char* kPastEnd = "Unable to read beyond the end of the stream.";

}  // namespace

MMO_MemoryStream::MMO_MemoryStream(std::vector<std::uint8_t> bytes)
    : data_(std::move(bytes)), expandable_(false) {}

MMO_MemoryStream::MMO_MemoryStream(std::span<const std::uint8_t> bytes)
    : data_(bytes.begin(), bytes.end()), expandable_(false) {}

void MMO_MemoryStream::Position(std::int64_t value) {
  if (value < 0)
    throw Net::Rt::ArgumentOutOfRangeException("value", "Non-negative number required.");
  // Length is left alone: a position past the end makes Read return 0 and Take throw, and a
  // growable stream fills the gap at its next non-empty Write.
  position_ = static_cast<std::size_t>(value);
}

std::size_t MMO_MemoryStream::Read(std::span<std::uint8_t> buffer) {
  // Also covers a position past the end, where the subtraction below would wrap to a huge count.
  if (position_ >= data_.size()) return 0;
  const std::size_t n = std::min(buffer.size(), data_.size() - position_);
  // An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (n) std::memcpy(buffer.data(), data_.data() + position_, n);
  position_ += n;
  return n;
}

int MMO_MemoryStream::ReadByte() {
  if (position_ >= data_.size()) return -1;
  return data_[position_++];
}

void MMO_MemoryStream::Write(std::span<const std::uint8_t> bytes) {
  // Writing nothing does not grow the stream, even with the position past the end.
  if (bytes.empty()) return;
  // Keeps the sum below from wrapping to a small end that would skip the resize.
  if (bytes.size() > SIZE_MAX - position_) throw Net::Rt::IOException("Stream was too long.");
  const std::size_t end = position_ + bytes.size();
  if (end > data_.size()) {
    if (!expandable_) throw Net::Rt::NotSupportedException("Memory stream is not expandable.");
    // With 2 bytes held and the position at 5, writing 3 bytes resizes to 8; resize zeroes bytes 2
    // to 4, the gap.
    data_.resize(end);
  }
  std::memcpy(data_.data() + position_, bytes.data(), bytes.size());
  position_ = end;
}

void MMO_MemoryStream::WriteByte(std::uint8_t value) { Write(std::span(&value, 1)); }

const std::uint8_t* MMO_MemoryStream::Take(std::size_t count) {
  // The position is compared first because the unsigned difference would wrap if it lay past the
  // end. Nothing moves before the throw, so a failed read can be tried again from the same place.
  if (position_ > data_.size() || data_.size() - position_ < count)
    throw Net::Rt::IndexOutOfRangeException(kPastEnd);
  // Points into data_, so it holds only until a write makes the vector reallocate; callers use it
  // up before they return.
  const std::uint8_t* p = data_.data() + position_;
  position_ += count;
  return p;
}

std::uint64_t MMO_MemoryStream::ReadLittle(std::size_t count) {
  const std::uint8_t* p = Take(count);
  std::uint64_t v = 0;
  // Runs from the last byte to the first: for the bytes 34 12 (hex), v becomes 0x12 and then
  // 0x1234.
  for (std::size_t i = count; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

void MMO_MemoryStream::WriteLittle(std::uint64_t value, std::size_t count) {
  // Room for the widest value, so count must not exceed 8.
  std::uint8_t bytes[8];
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  Write(std::span(bytes, count));
}

// The signed reads reinterpret the unsigned result: the bytes FE FF give 0xFFFE, which becomes -2.
std::int16_t MMO_MemoryStream::ReadShort() { return static_cast<std::int16_t>(ReadLittle(2)); }
std::uint16_t MMO_MemoryStream::ReadUShort() { return static_cast<std::uint16_t>(ReadLittle(2)); }
std::int32_t MMO_MemoryStream::ReadInt() { return static_cast<std::int32_t>(ReadLittle(4)); }
std::uint32_t MMO_MemoryStream::ReadUInt() { return static_cast<std::uint32_t>(ReadLittle(4)); }
std::int64_t MMO_MemoryStream::ReadLong() { return static_cast<std::int64_t>(ReadLittle(8)); }
std::uint64_t MMO_MemoryStream::ReadULong() { return ReadLittle(8); }
float MMO_MemoryStream::ReadFloat() {
  // Copies the bit pattern rather than converting the number, so WriteFloat and ReadFloat mirror
  // each other exactly.
  return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittle(4)));
}
double MMO_MemoryStream::ReadDouble() { return std::bit_cast<double>(ReadLittle(8)); }
bool MMO_MemoryStream::ReadBool() {
  // The end of the stream reads false, as the platform's stream gives it.
  const int value = ReadByte();
  return value == 1;
}

std::string MMO_MemoryStream::ReadUTF8String() {
  const std::size_t start = position_;
  const std::size_t count = ReadUShort();
  if (!Net::Rt::TextFits(static_cast<std::int64_t>(count),
                         static_cast<std::int64_t>(data_.size() - position_))) {
    // ReadUShort has already moved past the two count bytes; going back to start lets the failed
    // call leave the position untouched.
    position_ = start;
    throw Net::Rt::IndexOutOfRangeException(kPastEnd);
  }
  const std::uint8_t* p = Take(count);
  const std::string_view text(reinterpret_cast<const char*>(p), count);
  // Names and digests are ASCII: only other text needs the decoder.
  for (std::size_t i = 0; i < count; ++i)
    if (p[i] >= 0x80) return Net::Rt::SanitizeUtf8(text);
  return std::string(text);
}

void MMO_MemoryStream::WriteShort(std::int16_t value) {
  WriteLittle(static_cast<std::uint16_t>(value), 2);
}
void MMO_MemoryStream::WriteUShort(std::uint16_t value) { WriteLittle(value, 2); }
void MMO_MemoryStream::WriteInt(std::int32_t value) {
  WriteLittle(static_cast<std::uint32_t>(value), 4);
}
void MMO_MemoryStream::WriteUInt(std::uint32_t value) { WriteLittle(value, 4); }
void MMO_MemoryStream::WriteLong(std::int64_t value) {
  WriteLittle(static_cast<std::uint64_t>(value), 8);
}
void MMO_MemoryStream::WriteULong(std::uint64_t value) { WriteLittle(value, 8); }
void MMO_MemoryStream::WriteFloat(float value) {
  WriteLittle(std::bit_cast<std::uint32_t>(value), 4);
}
void MMO_MemoryStream::WriteDouble(double value) {
  WriteLittle(std::bit_cast<std::uint64_t>(value), 8);
}
void MMO_MemoryStream::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

void MMO_MemoryStream::WriteUTF8String(std::string_view value) {
  // Cleaned before it is measured, because a replaced byte can take more room: U+FFFD is three
  // bytes in UTF-8. The count written must be that of the cleaned text.
  const std::string text = Net::Rt::SanitizeUtf8(value);
  if (text.size() > 0xFFFF) throw Net::Rt::ArgumentOutOfRangeException("value", "字符串超出范围");
  // A fixed stream must hold the count and the bytes, or nothing is written.
  if (!expandable_ && (position_ > data_.size() || data_.size() - position_ < 2 + text.size()))
    throw Net::Rt::NotSupportedException("Memory stream is not expandable.");
  WriteUShort(static_cast<std::uint16_t>(text.size()));
  Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
