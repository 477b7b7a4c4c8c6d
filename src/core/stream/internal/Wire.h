// The wire encoding shared by Segment and Segment2: bounds-checked access to
// a byte array at a cursor, the compact integer and the string record.
//
// Every function checks the whole block it touches before touching it, so a
// failure leaves the array and the cursor as they were. Stateless: any thread
// may call these on arrays it owns.
#pragma once

#include <bit>
#include <climits>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Net::System::detail {

using Bytes = std::vector<std::uint8_t>;

// Multi-byte loads and stores below copy host words as they are.
static_assert(std::endian::native == std::endian::little, "the wire is little-endian");

[[noreturn]] void ThrowNullBuffer();
[[noreturn]] void ThrowOutOfRange();
// OverflowException, as allocating a negative number of elements gives.
[[noreturn]] void ThrowNegativeCount();

// An array's length as a 32-bit cursor sees it: bytes past INT32_MAX are
// out of its reach.
inline std::int32_t LengthOf(const Bytes& buf) {
  return buf.size() < std::size_t{INT32_MAX} ? static_cast<std::int32_t>(buf.size()) : INT32_MAX;
}

// Address of the n bytes at pos, after checking that all of them lie inside
// buf and that pos + n still fits the 32-bit cursor.
inline std::uint8_t* At(Bytes* buf, std::int32_t pos, std::size_t n) {
  if (buf == nullptr) ThrowNullBuffer();
  const std::size_t limit = buf->size() < std::size_t{INT32_MAX} ? buf->size() : INT32_MAX;
  if (pos < 0 || static_cast<std::size_t>(pos) > limit || n > limit - static_cast<std::size_t>(pos))
    ThrowOutOfRange();
  return buf->data() + pos;
}

// Mask of the low n bytes of a 64-bit word, n from 0 to 8 (two shifts keep
// n = 8 defined).
inline std::uint64_t LowBytes(unsigned n) { return ~((~std::uint64_t{0} << (4 * n)) << (4 * n)); }

inline std::uint64_t LoadLe64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

template <typename T>
inline void Store(std::uint8_t* p, std::uint64_t v) {
  const auto narrow = static_cast<T>(v);
  std::memcpy(p, &narrow, sizeof(T));
}

// Writes exactly the n (0 to 8) low bytes of v at p, least significant
// first, with at most two stores: two overlapping ones cover every length of
// a size class, so only the class is branched on.
inline void StoreLowBytes(std::uint8_t* p, std::uint64_t v, unsigned n) {
  if (n >= 4) {
    Store<std::uint32_t>(p, v);
    Store<std::uint32_t>(p + n - 4, v >> (8 * (n - 4)));
  } else if (n >= 2) {
    Store<std::uint16_t>(p, v);
    Store<std::uint16_t>(p + n - 2, v >> (8 * (n - 2)));
  } else if (n == 1) {
    p[0] = static_cast<std::uint8_t>(v);
  }
}

// Compact integer of width W = the bits of U: count byte n, then the n low
// bytes of the pattern; zero is the single byte 0. Exactly n + 1 bytes are
// written: a writer may fill a gap in front of content it must not touch.
// Bytes up to the most significant non-zero one; 0 for 0. Counting the
// leading zeros of v | 1 needs no zero test, which keeps this branch-free.
inline unsigned CompactLength(std::uint64_t v) {
  const unsigned bits = 64 - static_cast<unsigned>(std::countl_zero(v | 1));
  return ((bits + 7) / 8) & (0u - static_cast<unsigned>(v != 0));
}

// Writes the compact form (at most 9 bytes, which the caller has reserved)
// at p and returns the end of it.
inline std::uint8_t* EncodeCompact(std::uint8_t* p, std::uint64_t v) {
  const unsigned n = CompactLength(v);
  p[0] = static_cast<std::uint8_t>(n);
  StoreLowBytes(p + 1, v, n);
  return p + n + 1;
}

template <std::unsigned_integral U>
inline void WriteCompact(Bytes* buf, std::int32_t& pos, U value) {
  std::uint8_t* p = At(buf, pos, CompactLength(value) + 1);
  pos += static_cast<std::int32_t>(EncodeCompact(p, value) - p);
}

// Reads a compact integer of U's width. Any count byte is accepted: surplus
// bytes are OR-ed in at wrapped places (modulo 4 bytes for widths 16 and 32,
// modulo 8 for 64), and the cursor moves past all of them.
template <std::unsigned_integral U>
inline constexpr unsigned kCompactWrap = sizeof(U) == 8 ? 8 : 4;

// The usual form, when 9 bytes lie ahead: a count byte no larger than the
// wrap, and one 8-byte load masked to its n bytes. False to take the long way.
template <std::unsigned_integral U>
inline bool DecodeCompactFast(const std::uint8_t* p, U& value, unsigned& length) {
  const unsigned n = p[0];
  if (n > kCompactWrap<U>) return false;
  value = static_cast<U>(LoadLe64(p + 1) & LowBytes(n));
  length = n + 1;
  return true;
}

template <std::unsigned_integral U>
inline U ReadCompact(Bytes* buf, std::int32_t& pos) {
  const std::uint8_t* p = At(buf, pos, 1);
  const unsigned n = p[0];
  constexpr unsigned kWrap = kCompactWrap<U>;
  U fast;
  unsigned length;
  if (static_cast<std::size_t>(pos) + 9 <= buf->size() && pos <= INT32_MAX - 9 &&
      DecodeCompactFast(p, fast, length)) {
    pos += static_cast<std::int32_t>(length);
    return fast;
  }
  p = At(buf, pos, n + 1) + 1;
  std::uint64_t v = 0;
  for (unsigned i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (8 * (i % kWrap));
  pos += static_cast<std::int32_t>(n + 1);
  return static_cast<U>(v);
}

inline void WriteRaw(Bytes* buf, std::int32_t& pos, const void* src, std::size_t n) {
  std::uint8_t* p = At(buf, pos, n);
  if (n != 0) std::memcpy(p, src, n);
  pos += static_cast<std::int32_t>(n);
}

inline void ReadRaw(Bytes* buf, std::int32_t& pos, void* dst, std::size_t n) {
  const std::uint8_t* p = At(buf, pos, n);
  if (n != 0) std::memcpy(dst, p, n);
  pos += static_cast<std::int32_t>(n);
}

// Copies count bytes of value from index; a block outside value throws
// ArgumentOutOfRangeException.
void WriteBlock(Bytes* buf, std::int32_t& pos, const std::vector<std::uint8_t>& value,
                std::int32_t index, std::int32_t count);

// A copy of the count bytes at from; a negative count throws
// OverflowException, as allocating a negative array does.
std::vector<std::uint8_t> CopyOut(Bytes* buf, std::int32_t from, std::int32_t count);

// True when text is well-formed UTF-8 (no surrogates, nothing past U+10FFFF,
// shortest forms only).
bool IsValidUtf8(std::string_view text) noexcept;

// The string record: empty text is the byte 0; other text is the byte
// lengthBytes, the UTF-8 length in lengthBytes little-endian bytes, then the
// UTF-8. Invalid UTF-8 in text is written as U+FFFD. A text whose length the
// length bytes cannot hold fails before anything is written.
void WriteStringRecord(Bytes* buf, std::int32_t& pos, std::string_view text, unsigned lengthBytes);

// Reads a string record written with any count byte: the count byte is the
// number of length bytes, read as a width-32 compact integer. Invalid UTF-8
// comes back as U+FFFD; 0 gives the empty text.
std::string ReadStringRecord(Bytes* buf, std::int32_t& pos);

}  // namespace Net::System::detail
