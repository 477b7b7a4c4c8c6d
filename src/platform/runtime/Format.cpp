#include "platform/runtime/Format.h"

#include <fmt/format.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace Net::Rt {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";

std::string ExponentText(int exponent, int minDigits, bool plusSign, char letter) {
  std::string out(1, letter);
  if (exponent < 0) {
    out.push_back('-');
    exponent = -exponent;
  } else if (plusSign) {
    out.push_back('+');
  }
  std::string digits = std::to_string(exponent);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return out + digits;
}

// The managed runtime's default text of a float or double: shortest
// round-trip digits, scientific from 1E+15 (1E+07 for singles) and from 1E-05 down.
void AppendRoundTrip(std::string& out, double value, bool single) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "Infinity" : "-Infinity";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? "-0" : "0";
    return;
  }
  if (value < 0) out.push_back('-');
  // Shortest round-trip digits of the magnitude and the decimal exponent of
  // the first one.
  char text[64];
  const double mag = std::fabs(value);
  const char* end =
      single ? std::to_chars(text, text + sizeof text, static_cast<float>(mag),
                             std::chars_format::scientific)
                   .ptr
             : std::to_chars(text, text + sizeof text, mag, std::chars_format::scientific).ptr;
  char digits[40];
  int count = 0;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;
  const int limit = single ? 7 : 15;
  if (exponent >= limit || exponent < -4) {
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(digits + 1, digits + count);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int e = exponent < 0 ? -exponent : exponent;
    if (e < 10) out.push_back('0');
    char exp[8];
    out.append(exp, std::to_chars(exp, exp + sizeof exp, e).ptr);
    return;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, digits + count);
  } else if (count <= exponent + 1) {
    out.append(digits, digits + count);
    out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
  } else {
    out.append(digits, digits + exponent + 1);
    out.push_back('.');
    out.append(digits + exponent + 1, digits + count);
  }
}

std::string RoundTripText(double value, bool single) {
  std::string out;
  AppendRoundTrip(out, value, single);
  return out;
}

// Exact decimal expansion rounded half away from zero at `decimals`. The
// extra digits make the half-way test exact for every double.
std::string FixedAbsSlow(double absValue, int decimals) {
  std::string text = fmt::format("{:.{}f}", absValue, decimals + 30);
  const auto point = text.find('.');
  std::string intPart = text.substr(0, point);
  std::string frac = text.substr(point + 1);
  const bool roundUp = frac[decimals] >= '5';
  std::string digits = intPart + frac.substr(0, decimals);
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
    if (i < 0) digits.insert(0, "1");
  }
  const std::size_t intLen = digits.size() - decimals;
  std::string out = digits.substr(0, intLen);
  if (decimals > 0) out += "." + digits.substr(intLen);
  return out;
}

// The same text as FixedAbsSlow for the usual values, from integer
// arithmetic on the exact binary value: m x 2^-k x 10^decimals split into
// its integer part and the remainder that decides the rounding. False
// (nothing written) where the integer part would not fit 64 bits or the
// value is too small for the 128-bit product.
bool AppendFixedFast(std::string& out, double absValue, int decimals) {
  if (decimals > 15 || !(absValue < 9007199254740992.0)) return false;  // 2^53
  if (absValue != 0 && absValue < 9.094947017729282e-13) return false;  // 2^-40
  std::uint64_t q = 0;
  if (absValue != 0) {
    const auto bits = std::bit_cast<std::uint64_t>(absValue);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int k = 1075 - static_cast<int>(bits >> 52);  // absValue = m x 2^-k, 0 <= k <= 92
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const unsigned __int128 product = static_cast<unsigned __int128>(m) * scale;
    const unsigned __int128 whole = product >> k;
    if ((whole >> 63) != 0) return false;
    q = static_cast<std::uint64_t>(whole);
    if (k > 0 && ((product >> (k - 1)) & 1) != 0) ++q;  // half or more: away from zero
  }
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, q).ptr;
  const int length = static_cast<int>(end - digits);
  if (decimals == 0) {
    out.append(digits, end);
    return true;
  }
  if (length <= decimals) {
    out += "0.";
    out.append(static_cast<std::size_t>(decimals - length), '0');
    out.append(digits, end);
    return true;
  }
  out.append(digits, end - decimals);
  out.push_back('.');
  out.append(end - decimals, end);
  return true;
}

std::string FixedAbs(double absValue, int decimals) {
  std::string out;
  if (AppendFixedFast(out, absValue, decimals)) return out;
  return FixedAbsSlow(absValue, decimals);
}

// Appends FixedAbs(absValue, decimals), with a leading '-' when negative
// and the text holds a non-zero digit (Signed's rule).
void AppendSignedFixed(std::string& out, bool negative, double absValue, int decimals) {
  const std::size_t start = out.size();
  if (negative) out.push_back('-');
  const std::size_t body = out.size();
  if (!AppendFixedFast(out, absValue, decimals)) out += FixedAbsSlow(absValue, decimals);
  if (negative && out.find_first_of("123456789", body) == std::string::npos) out.erase(start, 1);
}

std::string GroupThousands(const std::string& fixed) {
  const auto point = fixed.find('.');
  std::string intPart = fixed.substr(0, point);
  std::string rest = point == std::string::npos ? "" : fixed.substr(point);
  std::string out;
  const int n = static_cast<int>(intPart.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(intPart[i]);
  }
  return out + rest;
}

bool IsZeroText(const std::string& s) {
  for (char c : s)
    if (c >= '1' && c <= '9') return false;
  return true;
}

std::string Signed(bool negative, std::string body) {
  return (negative && !IsZeroText(body)) ? "-" + body : body;
}

int ParsePrecision(std::string_view format, int fallback) {
  if (format.size() <= 1) return fallback;
  int value = 0;
  for (std::size_t i = 1; i < format.size(); ++i) {
    if (format[i] < '0' || format[i] > '9' || value > 99) throw FormatException(kBadFormat);
    value = value * 10 + (format[i] - '0');
  }
  return value;
}

// Custom numeric formats of the simple kind the system uses: "0.00", "#.##",
// "0", "#,##0.0".
std::string CustomNumber(double value, std::string_view format) {
  const auto point = format.find('.');
  std::string_view intSpec = format.substr(0, point);
  std::string_view fracSpec = point == std::string_view::npos ? "" : format.substr(point + 1);
  // Fraction digits: up to the last '0' always shown, '#' only when non-zero.
  int required = 0, optional = 0, minInt = 0;
  bool grouping = false;
  for (char c : fracSpec) {
    if (c == '0' || c == '#') ++optional;
    if (c == '0') required = optional;
  }
  for (char c : intSpec) {
    if (c == '0') ++minInt;
    if (c == ',') grouping = true;
  }
  std::string body = FixedAbs(std::fabs(value), optional);
  // Trim optional trailing digits.
  if (optional > required) {
    auto dot = body.find('.');
    std::size_t keep = dot + 1 + required;
    while (body.size() > keep && body.back() == '0') body.pop_back();
    if (body.back() == '.') body.pop_back();
  }
  auto dot = body.find('.');
  std::string intPart = body.substr(0, dot);
  std::string rest = dot == std::string::npos ? "" : body.substr(dot);
  if (intPart == "0" && minInt == 0) intPart.clear();
  if (static_cast<int>(intPart.size()) < minInt) intPart.insert(0, minInt - intPart.size(), '0');
  if (grouping) intPart = GroupThousands(intPart);
  std::string out = intPart + rest;
  if (out.empty()) out = "0";
  return Signed(value < 0, out);
}

bool IsStandardNumeric(std::string_view format) {
  if (format.empty() || format.size() > 3) return false;
  if (!std::isalpha(static_cast<unsigned char>(format[0]))) return false;
  for (std::size_t i = 1; i < format.size(); ++i)
    if (format[i] < '0' || format[i] > '9') return false;
  return true;
}

std::string FormatInteger(bool negative, std::uint64_t magnitude, std::uint64_t bits, int width,
                          std::string_view format) {
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  const bool lower = format[0] == 'x';
  switch (kind) {
    case 'D': {
      std::string digits = std::to_string(magnitude);
      int precision = ParsePrecision(format, 0);
      if (static_cast<int>(digits.size()) < precision)
        digits.insert(0, precision - digits.size(), '0');
      return negative ? "-" + digits : digits;
    }
    case 'X': {
      std::uint64_t pattern = bits;
      if (width < 64) pattern &= (std::uint64_t{1} << width) - 1;
      std::string digits = lower ? fmt::format("{:x}", pattern) : fmt::format("{:X}", pattern);
      int precision = ParsePrecision(format, 0);
      if (static_cast<int>(digits.size()) < precision)
        digits.insert(0, precision - digits.size(), '0');
      return digits;
    }
    case 'F':
      return Signed(negative, FixedAbs(static_cast<double>(magnitude), ParsePrecision(format, 2)));
    case 'N':
      return Signed(negative, GroupThousands(FixedAbs(static_cast<double>(magnitude),
                                                      ParsePrecision(format, 2))));
    case 'G':
    case 'R':
      return negative ? "-" + std::to_string(magnitude) : std::to_string(magnitude);
    default:
      throw FormatException(kBadFormat);
  }
}

std::string FormatReal(double value, bool single, std::string_view format) {
  if (format.empty()) return RoundTripText(value, single);
  if (std::isnan(value) || std::isinf(value)) return RoundTripText(value, single);
  if (!IsStandardNumeric(format)) return CustomNumber(value, format);
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  const bool negative = std::signbit(value);
  const double mag = std::fabs(value);
  switch (kind) {
    case 'F':
      return Signed(negative, FixedAbs(mag, ParsePrecision(format, 2)));
    case 'N':
      return Signed(negative, GroupThousands(FixedAbs(mag, ParsePrecision(format, 2))));
    case 'P':
      return Signed(negative, FixedAbs(mag * 100, ParsePrecision(format, 2))) + " %";
    case 'E': {
      const int precision = ParsePrecision(format, 6);
      if (mag == 0)
        return (precision ? "0." + std::string(precision, '0') : "0") +
               ExponentText(0, 3, true, format[0]);
      std::string text = fmt::format("{:.{}e}", mag, precision + 25);
      // Re-round the mantissa half away from zero.
      const auto e = text.find('e');
      int exponent = std::atoi(text.c_str() + e + 1);
      std::string mant = FixedAbs(std::stod(text.substr(0, e)), precision);
      if (mant.rfind("10", 0) == 0) {
        mant = FixedAbs(std::stod(text.substr(0, e)) / 10, precision);
        ++exponent;
      }
      return Signed(negative, mant) + ExponentText(exponent, 3, true, format[0]);
    }
    case 'G':
    case 'R':
      if (format.size() == 1 || kind == 'R') return RoundTripText(value, single);
      {
        const int precision = ParsePrecision(format, 15);
        std::string text = fmt::format("{:.{}g}", value, precision);
        return text;
      }
    case 'D':
    case 'X':
      throw FormatException("Format specifier was invalid.");
    default:
      throw FormatException(kBadFormat);
  }
}

}  // namespace

std::string ToText(double value) { return RoundTripText(value, false); }
std::string ToText(float value) { return RoundTripText(value, true); }
std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value) || std::isinf(value)) return RoundTripText(value, false);
  return Signed(std::signbit(value), FixedAbs(std::fabs(value), decimals));
}

std::string FormatArg::Render(std::string_view format) const {
  std::string out;
  AppendTo(out, format);
  return out;
}

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  switch (kind_) {
    case Kind::Null:
      return;
    case Kind::Bool:
      out += u_ ? "True" : "False";
      return;
    case Kind::Char16:
      AppendUtf8(out, static_cast<char32_t>(u_));
      return;
    case Kind::Text:
      out += text_;
      return;
    case Kind::Text16:
      out += Utf16ToUtf8(text16_);
      return;
    case Kind::Signed: {
      if (format.empty()) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, i_).ptr);
        return;
      }
      const bool negative = i_ < 0;
      const std::uint64_t bits = static_cast<std::uint64_t>(i_);
      const std::uint64_t mag = negative ? ~bits + 1 : bits;
      if (!IsStandardNumeric(format)) {
        out += CustomNumber(static_cast<double>(i_), format);
        return;
      }
      out += FormatInteger(negative, mag, bits, bits_, format);
      return;
    }
    case Kind::Unsigned:
      if (format.empty()) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, u_).ptr);
        return;
      }
      if (!IsStandardNumeric(format)) {
        out += CustomNumber(static_cast<double>(u_), format);
        return;
      }
      out += FormatInteger(false, u_, u_, bits_, format);
      return;
    case Kind::Single:
    case Kind::Double: {
      const bool single = kind_ == Kind::Single;
      if (format.empty() || std::isnan(d_) || std::isinf(d_)) {
        AppendRoundTrip(out, d_, single);
        return;
      }
      // Fixed point, the usual specifier of log lines, straight into out.
      if ((format[0] == 'F' || format[0] == 'f') && IsStandardNumeric(format)) {
        AppendSignedFixed(out, std::signbit(d_), std::fabs(d_), ParsePrecision(format, 2));
        return;
      }
      out += FormatReal(d_, single, format);
      return;
    }
    case Kind::Custom:
      out += custom_(object_, format);
      return;
  }
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  std::string escapedSpec;  // only for a specifier with "{{" or "}}" in it
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    // Plain text up to the next brace in one piece.
    std::size_t next = i;
    while (next < n && format[next] != '{' && format[next] != '}') ++next;
    if (next != i) {
      out.append(format.data() + i, next - i);
      i = next;
      if (i >= n) break;
    }
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      throw FormatException(kBadFormat);
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    ++i;
    // {index[,alignment][:format]}
    std::size_t index = 0;
    bool anyDigit = false;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<std::size_t>(format[i] - '0');
      anyDigit = true;
      if (index > 1000000) throw FormatException(kBadFormat);
      ++i;
    }
    if (!anyDigit) throw FormatException(kBadFormat);
    while (i < n && format[i] == ' ') ++i;
    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool negative = false;
      if (i < n && format[i] == '-') {
        negative = true;
        ++i;
      }
      bool digits = false;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        alignment = alignment * 10 + (format[i] - '0');
        digits = true;
        if (alignment > 100000) throw FormatException(kBadFormat);
        ++i;
      }
      if (!digits) throw FormatException(kBadFormat);
      if (negative) alignment = -alignment;
      while (i < n && format[i] == ' ') ++i;
    }
    std::string_view spec;
    if (i < n && format[i] == ':') {
      ++i;
      const std::size_t specStart = i;
      bool escaped = false;
      escapedSpec.clear();
      while (i < n) {
        if (format[i] == '}') {
          if (i + 1 < n && format[i + 1] == '}') {
            if (!escaped) escapedSpec.assign(format.data() + specStart, i - specStart);
            escaped = true;
            escapedSpec.push_back('}');
            i += 2;
            continue;
          }
          break;
        }
        if (format[i] == '{') {
          if (i + 1 < n && format[i + 1] == '{') {
            if (!escaped) escapedSpec.assign(format.data() + specStart, i - specStart);
            escaped = true;
            escapedSpec.push_back('{');
            i += 2;
            continue;
          }
          throw FormatException(kBadFormat);
        }
        if (escaped) escapedSpec.push_back(format[i]);
        ++i;
      }
      spec = escaped ? std::string_view(escapedSpec)
                     : std::string_view(format.data() + specStart, i - specStart);
    }
    if (i >= n || format[i] != '}') throw FormatException(kBadFormat);
    ++i;
    if (index >= args.size()) throw FormatException(kBadIndex);
    const std::size_t start = out.size();
    args[index].AppendTo(out, spec);
    if (alignment != 0) {
      // Alignment counts characters; count UTF-8 code points.
      int length = 0;
      for (std::size_t k = start; k < out.size(); ++k)
        if ((static_cast<unsigned char>(out[k]) & 0xC0) != 0x80) ++length;
      const int width = alignment < 0 ? -alignment : alignment;
      if (length < width) {
        const auto pad = static_cast<std::size_t>(width - length);
        if (alignment < 0)
          out.append(pad, ' ');
        else
          out.insert(start, pad, ' ');
      }
    }
  }
  return out;
}

std::string FormatArgsNoThrow(std::string_view format, std::span<const FormatArg> args) noexcept {
  try {
    return FormatArgs(format, args);
  } catch (...) {
    try {
      return std::string(format);
    } catch (...) {
      return {};
    }
  }
}

}  // namespace Net::Rt
