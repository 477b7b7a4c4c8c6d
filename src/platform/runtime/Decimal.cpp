/*
 * Does decimal arithmetic on a 96-bit mantissa, a scale of 0 to 28 places and a sign, packed into
 * four 32-bit fields. The arithmetic unpacks operands with MantissaOf, computes in the 320-bit
 * Wide, and hands the result to Reduce, which rounds it into range and packs it with Make. Parsing
 * and FromDouble build the mantissa from decimal digits and round it themselves. Equal values can
 * differ in scale, so equality and hashing strip trailing zeros first.
 */
#include "platform/runtime/Decimal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Rt {
namespace {

using U128 = unsigned __int128;

constexpr U128 kMax96 = (static_cast<U128>(1) << 96) - 1;
constexpr const char* kOverflow = "Value was either too large or too small for a Decimal.";
constexpr const char* kBadFormat = "Input string was not in a correct format.";

// The parts are stored signed; the cast to 32 unsigned bits keeps one with its top bit set from
// sign-extending over the higher parts.
U128 MantissaOf(const Decimal& d) {
  return (static_cast<U128>(static_cast<std::uint32_t>(d.hi)) << 64) |
         (static_cast<U128>(static_cast<std::uint32_t>(d.mid)) << 32) |
         static_cast<std::uint32_t>(d.lo);
}

// REQUIRES: a mantissa below 2^96, as higher bits are dropped without a check, and a scale from 0
// to 28. In flags the scale starts at bit 16 and the sign is bit 31.
Decimal Make(U128 mantissa, int scale, bool negative) {
  Decimal d;
  d.lo = static_cast<std::int32_t>(static_cast<std::uint32_t>(mantissa));
  d.mid = static_cast<std::int32_t>(static_cast<std::uint32_t>(mantissa >> 32));
  d.hi = static_cast<std::int32_t>(static_cast<std::uint32_t>(mantissa >> 64));
  d.flags = static_cast<std::int32_t>((static_cast<std::uint32_t>(scale) << 16) |
                                      (negative ? 0x80000000u : 0u));
  return d;
}

constexpr const char* kDivideByZero = "Attempted to divide by zero.";

// An unsigned integer wide enough for every exact intermediate of the
// arithmetic: aligned operands and products stay below 2^200.
struct Wide {
  static constexpr int kLimbs = 5;
  std::uint64_t w[kLimbs] = {};

  static Wide From(U128 v) {
    Wide r;
    r.w[0] = static_cast<std::uint64_t>(v);
    r.w[1] = static_cast<std::uint64_t>(v >> 64);
    return r;
  }
  bool IsZero() const {
    for (auto limb : w)
      if (limb != 0) return false;
    return true;
  }
  bool Fits96() const {
    for (int i = 2; i < kLimbs; ++i)
      if (w[i] != 0) return false;
    return (w[1] >> 32) == 0;
  }
  U128 Low128() const { return (static_cast<U128>(w[1]) << 64) | w[0]; }
  bool IsOdd() const { return (w[0] & 1) != 0; }

  void MulSmall(std::uint64_t m) {
    U128 carry = 0;
    for (auto& limb : w) {
      const U128 p = static_cast<U128>(limb) * m + carry;
      limb = static_cast<std::uint64_t>(p);
      carry = p >> 64;
    }
  }
  void AddSmall(std::uint64_t a) {
    for (auto& limb : w) {
      limb += a;
      // A sum smaller than what was added means the limb wrapped, so 1 is carried on; otherwise
      // the addition ends here.
      if (limb >= a) return;
      a = 1;
    }
  }
  // Divides in place; returns the remainder.
  std::uint64_t DivSmall(std::uint64_t d) {
    U128 rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      const U128 cur = (rem << 64) | w[i];
      w[i] = static_cast<std::uint64_t>(cur / d);
      rem = cur % d;
    }
    return static_cast<std::uint64_t>(rem);
  }
  void MulPow10(int n) {
    for (; n > 0; --n) MulSmall(10);
  }
  int Compare(const Wide& o) const {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (w[i] != o.w[i]) return w[i] < o.w[i] ? -1 : 1;
    return 0;
  }
  void Add(const Wide& o) {
    std::uint64_t carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
      const U128 s = static_cast<U128>(w[i]) + o.w[i] + carry;
      w[i] = static_cast<std::uint64_t>(s);
      carry = static_cast<std::uint64_t>(s >> 64);
    }
  }
  // REQUIRES: o <= *this.
  void Sub(const Wide& o) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
      const std::uint64_t before = w[i];
      w[i] = before - o.w[i] - borrow;
      borrow = (before < o.w[i] || (before == o.w[i] && borrow)) ? 1 : 0;
    }
  }
  void ShiftLeft1() {
    for (int i = kLimbs - 1; i > 0; --i) w[i] = (w[i] << 1) | (w[i - 1] >> 63);
    w[0] <<= 1;
  }
  int Bits() const {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (w[i] != 0) return i * 64 + 64 - __builtin_clzll(w[i]);
    return 0;
  }
  bool Bit(int i) const { return ((w[i / 64] >> (i % 64)) & 1) != 0; }

  static Wide Product(U128 a, U128 b) {
    Wide r;
    const std::uint64_t x[2] = {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
    const std::uint64_t y[2] = {static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(b >> 64)};
    for (int i = 0; i < 2; ++i) {
      U128 carry = 0;
      for (int j = 0; j < 2; ++j) {
        // Cannot overflow: (2^64 - 1)^2 plus two values of at most 2^64 - 1 is at most 2^128 - 1.
        const U128 p = static_cast<U128>(x[i]) * y[j] + r.w[i + j] + carry;
        r.w[i + j] = static_cast<std::uint64_t>(p);
        carry = p >> 64;
      }
      r.w[i + 2] += static_cast<std::uint64_t>(carry);
    }
    return r;
  }

  // Long division, bit by bit. REQUIRES: divisor is not zero.
  static void DivMod(const Wide& n, const Wide& divisor, Wide& quotient, Wide& remainder) {
    // The outputs are cleared before the inputs are read, so neither may be the same object as n
    // or divisor.
    quotient = Wide{};
    remainder = Wide{};
    for (int i = n.Bits() - 1; i >= 0; --i) {
      remainder.ShiftLeft1();
      if (n.Bit(i)) remainder.w[0] |= 1;
      quotient.ShiftLeft1();
      if (remainder.Compare(divisor) >= 0) {
        remainder.Sub(divisor);
        quotient.w[0] |= 1;
      }
    }
  }
};

// Drops decimal places until the mantissa fits 96 bits and the scale 28,
// rounding half to even; overflow when the integer part alone is too wide.
// `inexact` says that digits below the mantissa were already dropped.
Decimal Reduce(Wide m, int scale, bool negative, bool inexact = false) {
  std::uint64_t last = 0;
  bool sticky = inexact, dropped = false;
  for (;;) {
    while (scale > Decimal::MaxScale || !m.Fits96()) {
      if (scale == 0) throw OverflowException(kOverflow);
      // `last` is the newest dropped digit and `sticky` tells whether anything nonzero lies below
      // it, which separates a tie from more than half. 25 at scale 29 becomes 2 (a tie, and 2 is
      // even); 251 at scale 30 drops 1, then 5, and becomes 3.
      sticky = sticky || last != 0;
      last = m.DivSmall(10);
      --scale;
      dropped = true;
    }
    if (!dropped) break;
    if (last > 5 || (last == 5 && (sticky || m.IsOdd()))) m.AddSmall(1);
    if (m.Fits96()) break;
    // Rounding carried past 96 bits: drop one more place.
    sticky = true;
    last = 0;
    dropped = false;
  }
  // A negative result that rounds to zero comes out as plain zero.
  return Make(m.Low128(), scale, negative && !m.IsZero());
}

// Both mantissas at the larger of the two scales.
int Align(const Decimal& a, const Decimal& b, Wide& wa, Wide& wb) {
  wa = Wide::From(MantissaOf(a));
  wb = Wide::From(MantissaOf(b));
  const int scale = std::max(a.Scale(), b.Scale());
  wa.MulPow10(scale - a.Scale());
  wb.MulPow10(scale - b.Scale());
  return scale;
}

// Subtraction is addition with b's sign flipped. Unlike signs take the smaller magnitude from the
// larger, which keeps Sub's precondition, and the larger one gives the sign: 1.5 - 2.25 is 225 -
// 150 = 75 at scale 2, so -0.75.
Decimal AddSigned(const Decimal& a, const Decimal& b, bool negateB) {
  Wide wa, wb;
  const int scale = Align(a, b, wa, wb);
  const bool na = a.IsNegative();
  const bool nb = b.IsNegative() != negateB;
  if (na == nb) {
    wa.Add(wb);
    return Reduce(wa, scale, na);
  }
  if (wa.Compare(wb) >= 0) {
    wa.Sub(wb);
    return Reduce(wa, scale, na);
  }
  wb.Sub(wa);
  return Reduce(wb, scale, nb);
}

// Mantissa and scale with trailing zeros removed.
void Normalize(U128& mantissa, int& scale) {
  // Stops at scale 0: 1.50 becomes 15 at scale 1, but 100 keeps its zeros.
  while (scale > 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    --scale;
  }
}

std::string Digits(U128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v != 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

// On false, `overflow` tells a number too large from malformed text; `result` is written only on
// success.
bool ParseInto(std::string_view text, Decimal& result, bool& overflow) {
  overflow = false;
  std::size_t i = 0, end = text.size();
  while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  U128 mantissa = 0;
  int scale = 0;
  bool digits = false, point = false, full = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c == ',' && !point && digits) continue;  // group separators of the integer part
    if (c < '0' || c > '9') return false;
    digits = true;
    const int d = c - '0';
    if (full) {
      if (!point) {
        overflow = true;
        return false;
      }
      continue;  // already rounded
    }
    // This digit needs a 29th place or passes 96 bits. In the integer part that is overflow; after
    // the point it only rounds, up from 5, and later characters are still checked but add nothing.
    if ((point && scale == Decimal::MaxScale) || mantissa * 10 + d > kMax96) {
      if (!point) {
        overflow = true;
        return false;
      }
      full = true;
      if (d >= 5) {
        if (mantissa == kMax96) {
          overflow = true;
          return false;
        }
        ++mantissa;
      }
      continue;
    }
    mantissa = mantissa * 10 + d;
    if (point) ++scale;
  }
  if (!digits) return false;
  result = Make(mantissa, scale, negative);
  return true;
}

}  // namespace

Decimal Decimal::FromInt64(std::int64_t value) {
  // Negating as unsigned gives 2^63 for the lowest int64, which has no positive signed
  // counterpart.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return Make(magnitude, 0, value < 0);
}

Decimal Decimal::FromUInt64(std::uint64_t value) { return Make(value, 0, false); }

Decimal Decimal::FromDouble(double value) {
  // As a double this literal is 2^96, the first value too large.
  if (!std::isfinite(value) || std::fabs(value) >= 79228162514264337593543950335.0)
    throw OverflowException(kOverflow);
  if (value == 0) return Decimal{};
  // 15 significant digits, as the managed conversion keeps.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", value);
  const bool negative = buf[0] == '-';
  const char* p = buf + (negative ? 1 : 0);
  U128 mantissa = static_cast<U128>(p[0] - '0');
  for (int k = 0; k < 14; ++k) mantissa = mantissa * 10 + static_cast<U128>(p[2 + k] - '0');
  const int exponent = std::atoi(p + 17);  // after "d.dddddddddddddde"
  // The mantissa holds 15 digits, 14 of them after the point. For 0.1 it is 10^14 with exponent
  // -1, so scale 15, which Normalize turns into 1 at scale 1.
  int scale = 14 - exponent;
  while (scale < 0) {
    mantissa *= 10;
    ++scale;
  }
  if (mantissa > kMax96) throw OverflowException(kOverflow);
  while (scale > MaxScale) {
    const int dropped = static_cast<int>(mantissa % 10);
    mantissa /= 10;
    --scale;
    // Only the last digit dropped decides: 1.5e-28 comes down to 15 at scale 29, then to 1 with 5
    // dropped, and ends as 2 at scale 28.
    if (dropped >= 5 && scale == MaxScale) ++mantissa;
  }
  Normalize(mantissa, scale);
  if (mantissa == 0) return Decimal{};
  return Make(mantissa, scale, negative);
}

Decimal Decimal::Parse(std::string_view text) {
  Decimal d;
  bool overflow = false;
  if (ParseInto(text, d, overflow)) return d;
  if (overflow) throw OverflowException(kOverflow);
  throw FormatException(kBadFormat);
}

bool Decimal::TryParse(std::string_view text, Decimal& result) {
  bool overflow = false;
  Decimal d;
  if (!ParseInto(text, d, overflow)) return false;
  result = d;
  return true;
}

double Decimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

Decimal Decimal::Add(const Decimal& a, const Decimal& b) { return AddSigned(a, b, false); }

Decimal Decimal::Subtract(const Decimal& a, const Decimal& b) { return AddSigned(a, b, true); }

Decimal Decimal::Multiply(const Decimal& a, const Decimal& b) {
  // The exact product can take 192 bits and 56 places; Reduce brings both back into range.
  return Reduce(Wide::Product(MantissaOf(a), MantissaOf(b)), a.Scale() + b.Scale(),
                a.IsNegative() != b.IsNegative());
}

Decimal Decimal::Divide(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw DivideByZeroException(kDivideByZero);
  const bool negative = a.IsNegative() != b.IsNegative();
  int scale = std::max(a.Scale() - b.Scale(), 0);
  Wide n = Wide::From(MantissaOf(a));
  // The power is never negative: when b has more places than a, scale is 0 and n gains the
  // difference.
  n.MulPow10(scale - a.Scale() + b.Scale());
  const Wide divisor = Wide::From(MantissaOf(b));
  Wide q, r;
  Wide::DivMod(n, divisor, q, r);
  if (!q.Fits96()) throw OverflowException(kOverflow);
  // One more place while the quotient is inexact and still fits.
  while (!r.IsZero() && scale < MaxScale) {
    // Tried on a copy, since a quotient too wide for 96 bits must leave n, q and r as they were. 1
    // / 8 stops at 125, scale 3, with nothing left over; 1 / 3 runs to 28 places.
    Wide next = n;
    next.MulSmall(10);
    Wide q2, r2;
    Wide::DivMod(next, divisor, q2, r2);
    if (!q2.Fits96()) break;
    n = next;
    q = q2;
    r = r2;
    ++scale;
  }
  if (!r.IsZero()) {
    // Comparing twice the remainder with the divisor finds the half without fractions: 2 / 3
    // leaves 2, and 4 > 3 turns the last 6 into 7.
    Wide twice = r;
    twice.ShiftLeft1();
    const int c = twice.Compare(divisor);
    if (c > 0 || (c == 0 && q.IsOdd())) q.AddSmall(1);
  }
  return Reduce(q, scale, negative, !r.IsZero());
}

Decimal Decimal::Remainder(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw DivideByZeroException(kDivideByZero);
  Wide wa, wb;
  const int scale = Align(a, b, wa, wb);
  Wide q, r;
  Wide::DivMod(wa, wb, q, r);
  // The sign follows a, so -7 by 3 leaves -1. r is below wb and no larger than wa, and one of them
  // was not scaled up, so it fits 96 bits unrounded.
  return Reduce(r, scale, a.IsNegative());
}

Decimal Decimal::Negate(const Decimal& d) {
  Decimal r = d;
  // Zero is flipped as well, so comparing, hashing and printing test for zero before they use the
  // sign.
  r.flags ^= SignMask;
  return r;
}

bool Decimal::operator==(const Decimal& other) const {
  U128 a = MantissaOf(*this), b = MantissaOf(other);
  if (a == 0 || b == 0) return a == b;
  if (IsNegative() != other.IsNegative()) return false;
  int sa = Scale(), sb = other.Scale();
  Normalize(a, sa);
  Normalize(b, sb);
  return a == b && sa == sb;
}

std::int32_t Decimal::GetHashCode() const {
  U128 m = MantissaOf(*this);
  // Must agree with operator==: every zero hashes to 0 whatever its sign or scale, and 1.0 and
  // 1.00 are normalized to the same mantissa and scale.
  if (m == 0) return 0;
  int s = Scale();
  Normalize(m, s);
  const std::uint64_t folded = static_cast<std::uint64_t>(m) ^ static_cast<std::uint64_t>(m >> 64);
  std::uint32_t h = static_cast<std::uint32_t>(folded) ^ static_cast<std::uint32_t>(folded >> 32);
  h ^= static_cast<std::uint32_t>(s) << 16;
  if (IsNegative()) h ^= 0x80000000u;
  return static_cast<std::int32_t>(h);
}

std::string Decimal::ToString(std::string_view format) const {
  // A format is applied to the value as a double, so digits beyond a double's precision do not
  // reach the text.
  if (!format.empty()) return FormatArg(ToDouble()).Render(format);
  std::string digits = Digits(MantissaOf(*this));
  const int scale = Scale();
  if (scale > 0) {
    // Pads so that a digit stands before the point: mantissa 5 at scale 2 becomes "005", then
    // "0.05". Trailing zeros are kept, so 150 at scale 2 prints "1.50".
    if (static_cast<int>(digits.size()) <= scale)
      digits.insert(0, static_cast<std::size_t>(scale + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale), ".");
  }
  if (IsNegative() && !IsZero()) digits.insert(0, "-");
  return digits;
}

}  // namespace Net::Rt
