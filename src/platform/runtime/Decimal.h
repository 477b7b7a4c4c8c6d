// The managed decimal: a 96-bit unsigned integer (hi, mid, lo), a scale of
// 0 to 28 (bits 16-23 of flags) and a sign (bit 31 of flags), kept in the
// 16-byte order flags, hi, lo, mid in which it travels.
//
// Equality is by value: 1.0 equals 1.00, and -0 equals 0. Conversion from a
// double keeps 15 significant digits, as the managed runtime does; text
// parses in the invariant form ("-12.50" keeps its scale of 2).
//
// Arithmetic is exact while the result fits 96 bits and 28 decimal places;
// otherwise it rounds half to even, dropping decimal places, and throws
// OverflowException only when the integer part alone does not fit. Division
// and remainder by zero throw DivideByZeroException.
//
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Net::Rt {

struct Decimal {
  std::int32_t flags = 0;
  std::int32_t hi = 0;
  std::int32_t lo = 0;
  std::int32_t mid = 0;

  static constexpr std::int32_t SignMask = static_cast<std::int32_t>(0x80000000u);
  static constexpr int MaxScale = 28;

  static Decimal FromInt64(std::int64_t value);
  static Decimal FromUInt64(std::uint64_t value);
  // OverflowException for NaN, infinities and values past the range.
  static Decimal FromDouble(double value);
  // FormatException for text that is not a number, OverflowException for
  // one past the range. Digits past the 28th decimal place round.
  static Decimal Parse(std::string_view text);
  static bool TryParse(std::string_view text, Decimal& result);

  int Scale() const { return (flags >> 16) & 0xFF; }
  bool IsNegative() const { return (flags & SignMask) != 0; }
  bool IsZero() const { return hi == 0 && mid == 0 && lo == 0; }
  double ToDouble() const;

  static Decimal Add(const Decimal& a, const Decimal& b);
  static Decimal Subtract(const Decimal& a, const Decimal& b);
  static Decimal Multiply(const Decimal& a, const Decimal& b);
  // Exact where the quotient ends within 28 places, at the smallest scale
  // not below a's scale minus b's; otherwise as many places as fit.
  static Decimal Divide(const Decimal& a, const Decimal& b);
  // a - b * truncate(a / b): the sign of a, the larger of the two scales.
  static Decimal Remainder(const Decimal& a, const Decimal& b);
  static Decimal Negate(const Decimal& d);

  bool operator==(const Decimal& other) const;
  std::int32_t GetHashCode() const;

  // The exact digits with the scale's decimal places ("1.00", "-0.5");
  // a numeric format ("F2", "N0") is applied to the double value.
  std::string ToString(std::string_view format = {}) const;
};

inline Decimal operator+(const Decimal& a, const Decimal& b) { return Decimal::Add(a, b); }
inline Decimal operator-(const Decimal& a, const Decimal& b) { return Decimal::Subtract(a, b); }
inline Decimal operator*(const Decimal& a, const Decimal& b) { return Decimal::Multiply(a, b); }
inline Decimal operator/(const Decimal& a, const Decimal& b) { return Decimal::Divide(a, b); }
inline Decimal operator%(const Decimal& a, const Decimal& b) { return Decimal::Remainder(a, b); }
inline Decimal operator-(const Decimal& d) { return Decimal::Negate(d); }

}  // namespace Net::Rt
