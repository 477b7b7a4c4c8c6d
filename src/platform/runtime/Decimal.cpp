#include "platform/runtime/Decimal.h"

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

U128 MantissaOf(const Decimal& d) {
  return (static_cast<U128>(static_cast<std::uint32_t>(d.hi)) << 64) |
         (static_cast<U128>(static_cast<std::uint32_t>(d.mid)) << 32) |
         static_cast<std::uint32_t>(d.lo);
}

Decimal Make(U128 mantissa, int scale, bool negative) {
  Decimal d;
  d.lo = static_cast<std::int32_t>(static_cast<std::uint32_t>(mantissa));
  d.mid = static_cast<std::int32_t>(static_cast<std::uint32_t>(mantissa >> 32));
  d.hi = static_cast<std::int32_t>(static_cast<std::uint32_t>(mantissa >> 64));
  d.flags = static_cast<std::int32_t>((static_cast<std::uint32_t>(scale) << 16) |
                                      (negative ? 0x80000000u : 0u));
  return d;
}

// Mantissa and scale with trailing zeros removed.
void Normalize(U128& mantissa, int& scale) {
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
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return Make(magnitude, 0, value < 0);
}

Decimal Decimal::FromUInt64(std::uint64_t value) { return Make(value, 0, false); }

Decimal Decimal::FromDouble(double value) {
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
  if (!format.empty()) return FormatArg(ToDouble()).Render(format);
  std::string digits = Digits(MantissaOf(*this));
  const int scale = Scale();
  if (scale > 0) {
    if (static_cast<int>(digits.size()) <= scale)
      digits.insert(0, static_cast<std::size_t>(scale + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale), ".");
  }
  if (IsNegative() && !IsZero()) digits.insert(0, "-");
  return digits;
}

}  // namespace Net::Rt
