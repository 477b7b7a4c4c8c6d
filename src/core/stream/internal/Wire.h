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

// Compact integer of width W = the bits of U: count byte n, then the n low
// bytes of the pattern; zero is the single byte 0. Exactly n + 1 bytes are
// written: a writer may fill a gap in front of content it must not touch.
// Bytes up to the most significant non-zero one; 0 for 0. A sum of
// comparisons: no branch, and no bit scan (slow on some cores without one).
template <std::unsigned_integral U>
inline unsigned CompactLength(U v) {
  unsigned n = v != 0;
  for (unsigned k = 1; k < sizeof(U); ++k) n += (v >> (8 * k)) != 0;
  return n;
}

// `first ? a : b`, hidden from the optimiser so that a store to it stays
// one store instead of becoming a branch around a store it finds useless.
inline std::uint8_t* Either(bool first, std::uint8_t* a, std::uint8_t* b) {
  std::uint8_t* chosen = first ? a : b;
  asm("" : "+r"(chosen));
  return chosen;
}

// REQUIRES: p has room for the compact form. Writes exactly its t = n + 1
// bytes and returns the end of it, without a branch on the length: the
// count byte, then overlapping stores anchored at the end (2 bytes at t - 2,
// 4 at t - 4, 8 at t - 8) and, for 64-bit values, 4 bytes at 0. A store
// that would not fit inside the t bytes goes to a scratch word instead.
// Each store writes the bytes that belong at its place, so overlaps agree.
template <std::unsigned_integral U>
inline std::uint8_t* EncodeCompact(std::uint8_t* p, U value) {
  const unsigned n = CompactLength(value);
  const unsigned t = n + 1;
  // The form as one number: the count byte, then the value.
  using Form = std::conditional_t<sizeof(U) == 8, unsigned __int128, std::uint64_t>;
  const Form form = n | (Form{value} << 8);
  auto from = [&](unsigned o) { return static_cast<std::uint64_t>(form >> (8 * o)); };
  alignas(8) std::uint8_t scratch[8];
  p[0] = static_cast<std::uint8_t>(n);
  if constexpr (sizeof(U) >= 2) {
    const unsigned o = t >= 2 ? t - 2 : 0;
    Store<std::uint16_t>(Either(t >= 2, p + o, scratch), from(o));
  }
  if constexpr (sizeof(U) >= 4) {
    const unsigned o = t >= 4 ? t - 4 : 0;
    Store<std::uint32_t>(Either(t >= 4, p + o, scratch), from(o));
  }
  if constexpr (sizeof(U) == 8) {
    // 5 to 7 bytes need the front as well.
    Store<std::uint32_t>(Either(t >= 4, p, scratch), from(0));
    const unsigned o = t >= 8 ? t - 8 : 0;
    Store<std::uint64_t>(Either(t >= 8, p + o, scratch), from(o));
  }
  return p + t;
}

// The cursor moves before the bytes are stored: a byte store may alias it,
// and a cursor read after one would have to come back from memory, a
// round trip that every following value would wait for.
template <std::unsigned_integral U>
inline void WriteCompact(Bytes* buf, std::int32_t& pos, U value) {
  const std::int32_t from = pos;
  const unsigned length = CompactLength(value) + 1;
  std::uint8_t* p = At(buf, from, length);
  pos = from + static_cast<std::int32_t>(length);
  EncodeCompact(p, value);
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

// As WriteCompact, the cursor moves first.
inline void WriteRaw(Bytes* buf, std::int32_t& pos, const void* src, std::size_t n) {
  const std::int32_t from = pos;
  std::uint8_t* p = At(buf, from, n);
  pos = from + static_cast<std::int32_t>(n);
  if (n != 0) std::memcpy(p, src, n);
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
// A length past the bytes left or InputLimits' MaxTextBytes throws
// IndexOutOfRangeException and leaves pos alone.
std::string ReadStringRecord(Bytes* buf, std::int32_t& pos);

}  // namespace Net::System::detail
