// Element encodings of the byte stream and the array/list layout built on
// them: a width-32 compact count, then the elements one after another.
//
// Counts come from peers: before anything is allocated a count is checked
// against the bytes that remain (every element takes at least one byte, a
// decimal sixteen) and against InputLimits' MaxElements, so a forged count
// fails at once. Stateless: any thread.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/stream/internal/Wire.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/List.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeCodeDispatch.h"

namespace Net::System::detail {

static_assert(sizeof(Rt::Decimal) == 16, "a decimal travels as its four words");

// Every element type the stream knows.
template <typename T>
concept WireElement = std::same_as<T, std::uint8_t> || std::same_as<T, std::int8_t> ||
    std::same_as<T, bool> || std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, char16_t> || std::same_as<T, std::int32_t> || std::same_as<T, std::uint32_t> ||
    std::same_as<T, float> || std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t> ||
    std::same_as<T, double> || std::same_as<T, Rt::DateTime> || std::same_as<T, Rt::TimeSpan> ||
    std::same_as<T, Rt::Decimal> || std::same_as<T, std::string>;

// Fewest bytes one element can take.
template <WireElement T>
inline constexpr std::size_t kMinElementSize = std::is_same_v<T, Rt::Decimal> ? 16 : 1;

// Elements that travel as compact integers, and the bit pattern they carry.
template <typename T>
inline constexpr bool kCompactElement = WireElement<T> && sizeof(T) > 1 &&
                                        !std::is_same_v<T, Rt::Decimal> &&
                                        !std::is_same_v<T, std::string>;

template <typename T>
inline auto CompactBits(const T& value) {
  if constexpr (std::is_same_v<T, float>)
    return std::bit_cast<std::uint32_t>(value);
  else if constexpr (std::is_same_v<T, double>)
    return std::bit_cast<std::uint64_t>(value);
  else if constexpr (std::is_same_v<T, Rt::DateTime> || std::is_same_v<T, Rt::TimeSpan>)
    return static_cast<std::uint64_t>(value.Ticks);
  else
    return static_cast<std::make_unsigned_t<T>>(value);
}

template <typename T, typename U>
inline T FromCompactBits(U bits) {
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
    return std::bit_cast<T>(bits);
  else if constexpr (std::is_same_v<T, Rt::DateTime>)
    return Rt::DateTime::FromTicks(static_cast<std::int64_t>(bits));  // range-checked
  else if constexpr (std::is_same_v<T, Rt::TimeSpan>)
    return Rt::TimeSpan{static_cast<std::int64_t>(bits)};
  else
    return static_cast<T>(bits);
}

template <WireElement T>
inline void WriteElement(Bytes* buf, std::int32_t& pos, const T& value, unsigned stringLength) {
  if constexpr (std::is_same_v<T, bool>) {
    const std::uint8_t b = value ? 1 : 0;
    WriteRaw(buf, pos, &b, 1);
  } else if constexpr (sizeof(T) == 1) {
    WriteRaw(buf, pos, &value, 1);
  } else if constexpr (std::is_same_v<T, Rt::Decimal>) {
    WriteRaw(buf, pos, &value, 16);  // flags, hi, lo, mid, little-endian words
  } else if constexpr (std::is_same_v<T, std::string>) {
    WriteStringRecord(buf, pos, value, stringLength);
  } else {
    WriteCompact(buf, pos, CompactBits(value));
  }
}

template <WireElement T>
inline T ReadElement(Bytes* buf, std::int32_t& pos) {
  if constexpr (std::is_same_v<T, bool>) {
    const bool value = *At(buf, pos, 1) == 1;
    pos += 1;
    return value;
  } else if constexpr (sizeof(T) == 1) {
    T value;
    ReadRaw(buf, pos, &value, 1);
    return value;
  } else if constexpr (std::is_same_v<T, Rt::Decimal>) {
    Rt::Decimal value;
    ReadRaw(buf, pos, &value, 16);
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadStringRecord(buf, pos);
  } else {
    using U = decltype(CompactBits(T{}));
    std::int32_t p = pos;
    const T value = FromCompactBits<T>(ReadCompact<U>(buf, p));
    pos = p;  // a date out of range leaves the cursor alone
    return value;
  }
}

// Count, then every element. Bytes and booleans go as one block.
template <WireElement T, typename Seq>
inline void WriteSequence(Bytes* buf, std::int32_t& pos, const Seq& items, unsigned stringLength) {
  if (items.size() > static_cast<std::size_t>(INT32_MAX)) ThrowOutOfRange();
  const auto n = static_cast<std::uint32_t>(items.size());
  if constexpr (sizeof(T) == 1 && !std::is_same_v<T, bool>) {
    std::int32_t p = pos;
    WriteCompact(buf, p, n);
    WriteRaw(buf, p, std::data(items), n);
    pos = p;
  } else if constexpr (std::is_same_v<T, bool>) {
    std::int32_t p = pos;
    WriteCompact(buf, p, n);
    std::uint8_t* out = At(buf, p, n);
    std::size_t i = 0;
    for (bool b : items) out[i++] = b ? 1 : 0;
    pos = p + static_cast<std::int32_t>(n);
  } else if constexpr (kCompactElement<T>) {
    std::int32_t p = pos;
    WriteCompact(buf, p, n);
    constexpr std::size_t kWidest = 1 + sizeof(decltype(CompactBits(T{})));
    const std::size_t room = static_cast<std::size_t>(LengthOf(*buf) - p);
    if (n <= room / kWidest) {
      // Room for the widest form of every element: one check for all. All
      // but the last few elements are stored at full width with no branch
      // on their length; each store's spare bytes are overwritten by the
      // elements after it, and the last sizeof(U) elements, stored exactly
      // (at least one byte each), cover the spare bytes of the last full
      // store. Nothing past the sequence's end is touched.
      using U = decltype(CompactBits(T{}));
      std::uint8_t* const start = buf->data() + p;
      std::uint8_t* out = start;
      const std::size_t wide = items.size() > sizeof(U) ? items.size() - sizeof(U) : 0;
      auto it = std::begin(items);
      for (std::size_t i = 0; i < wide; ++i, ++it) {
        const U bits = CompactBits(*it);
        const unsigned length = CompactLength(bits);
        out[0] = static_cast<std::uint8_t>(length);
        Store<U>(out + 1, bits);
        out += length + 1;
      }
      for (; it != std::end(items); ++it) out = EncodeCompact(out, CompactBits(*it));
      pos = p + static_cast<std::int32_t>(out - start);
    } else {
      for (const T& item : items) WriteCompact(buf, p, CompactBits(item));
      pos = p;
    }
  } else {
    WriteCompact(buf, pos, n);
    for (const T& item : items) WriteElement<T>(buf, pos, item, stringLength);
  }
}

// Reads the count of an array or list and checks it against what remains.
// Returns false for a negative count, which has been consumed.
template <WireElement T>
inline bool ReadCount(Bytes* buf, std::int32_t& pos, std::int32_t& count) {
  count = static_cast<std::int32_t>(ReadCompact<std::uint32_t>(buf, pos));
  if (count < 0) return false;
  // Refuse before allocating what the buffer could never hold.
  Rt::CheckCount(count, kMinElementSize<T>, std::int64_t{LengthOf(*buf)} - pos);
  return true;
}

// n elements, n already checked against what remains.
template <WireElement T>
inline std::vector<T> ReadElements(Bytes* buf, std::int32_t& pos, std::int32_t n) {
  std::vector<T> out;
  if constexpr (sizeof(T) == 1 && !std::is_same_v<T, bool>) {
    out.resize(static_cast<std::size_t>(n));
    ReadRaw(buf, pos, out.data(), out.size());
  } else if constexpr (kCompactElement<T>) {
    using U = decltype(CompactBits(T{}));
    out.reserve(static_cast<std::size_t>(n));
    const std::uint8_t* const base = buf->data();
    const std::size_t limit = static_cast<std::size_t>(LengthOf(*buf));
    for (std::int32_t i = 0; i < n; ++i) {
      U bits;
      unsigned length;
      const auto at = static_cast<std::size_t>(pos);
      if (at + 9 <= limit && DecodeCompactFast(base + at, bits, length)) {
        out.push_back(FromCompactBits<T>(bits));
        pos += static_cast<std::int32_t>(length);
      } else {
        out.push_back(ReadElement<T>(buf, pos));
      }
    }
  } else {
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) out.push_back(ReadElement<T>(buf, pos));
  }
  return out;
}

// An array: a negative count throws OverflowException after the count was
// consumed; any other failure leaves pos where it was.
template <WireElement T>
inline std::vector<T> ReadArray(Bytes* buf, std::int32_t& pos) {
  std::int32_t p = pos;
  std::int32_t n;
  if (!ReadCount<T>(buf, p, n)) {
    pos = p;
    ThrowNegativeCount();
  }
  std::vector<T> out = ReadElements<T>(buf, p, n);
  pos = p;
  return out;
}

// A list: as an array, but a negative count gives an empty list.
template <WireElement T>
inline Rt::List<T> ReadList(Bytes* buf, std::int32_t& pos) {
  std::int32_t p = pos;
  std::int32_t n;
  if (!ReadCount<T>(buf, p, n)) {
    pos = p;
    return {};
  }
  Rt::List<T> out(ReadElements<T>(buf, p, n));
  pos = p;
  return out;
}

// The type code of an integer type, by its width and signedness.
template <std::integral U>
constexpr Rt::TypeCode IntegerCode() {
  constexpr bool s = std::is_signed_v<U>;
  if constexpr (sizeof(U) == 1) return s ? Rt::TypeCode::SByte : Rt::TypeCode::Byte;
  if constexpr (sizeof(U) == 2) return s ? Rt::TypeCode::Int16 : Rt::TypeCode::UInt16;
  if constexpr (sizeof(U) == 4) return s ? Rt::TypeCode::Int32 : Rt::TypeCode::UInt32;
  if constexpr (sizeof(U) == 8) return s ? Rt::TypeCode::Int64 : Rt::TypeCode::UInt64;
}

// Calls f.template operator()<E>() with E the C++ type of a base type code
// (bool for Boolean ... std::string for String), or with E = void for any
// other code (Object, Empty, DBNull, 17).
template <typename F>
decltype(auto) WithCodeType(Rt::TypeCode code, F&& f) {
  return Rt::WithTypeCode(code, std::forward<F>(f));
}

// An enumeration's number made 32 bits wide from its value's bit pattern
// (sign-extended to 64 bits) and its underlying integer's code: signed 8-bit
// sign-extended, other 8- and 16-bit values zero-extended, 32-bit values as
// they are, 64-bit values the exclusive-or of their halves.
inline std::uint32_t EnumBits32(Rt::TypeCode underlying, std::uint64_t bits) {
  switch (underlying) {
    case Rt::TypeCode::SByte:
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(bits)));
    case Rt::TypeCode::Byte:
      return static_cast<std::uint8_t>(bits);
    case Rt::TypeCode::Int16:
    case Rt::TypeCode::UInt16:
      return static_cast<std::uint16_t>(bits);
    case Rt::TypeCode::Int64:
    case Rt::TypeCode::UInt64:
      return static_cast<std::uint32_t>(bits ^ (bits >> 32));
    default:
      return static_cast<std::uint32_t>(bits);
  }
}

}  // namespace Net::System::detail
