#include "platform/runtime/Format.h"

#include <fmt/format.h>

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

// Shortest round-trip digits of a finite non-zero value: digits without the
// point, and the decimal exponent of the first digit.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits ShortestDigits(double value, bool single) {
  char buffer[64];
  const auto result =
      single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                             std::chars_format::scientific)
             : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
  Digits d;
  const auto e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] >= '0' && text[i] <= '9') d.digits.push_back(text[i]);
  d.exponent = std::atoi(text.c_str() + e + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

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
std::string RoundTripText(double value, bool single) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  std::string out = value < 0 ? "-" : "";
  const Digits d = ShortestDigits(std::fabs(value), single);
  const int limit = single ? 7 : 15;
  if (d.exponent >= limit || d.exponent < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    return out + ExponentText(d.exponent, 2, true, 'E');
  }
  if (d.exponent < 0) {
    out += "0." + std::string(-d.exponent - 1, '0') + d.digits;
  } else if (static_cast<int>(d.digits.size()) <= d.exponent + 1) {
    out += d.digits + std::string(d.exponent + 1 - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
  }
  return out;
}

// Exact decimal expansion rounded half away from zero at `decimals`. The
// extra digits make the half-way test exact for every double.
std::string FixedAbs(double absValue, int decimals) {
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

std::string Align(std::string text, int alignment) {
  // Alignment counts characters; count UTF-8 code points.
  int length = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++length;
  const int width = alignment < 0 ? -alignment : alignment;
  if (length >= width) return text;
  std::string pad(width - length, ' ');
  return alignment < 0 ? text + pad : pad + text;
}

}  // namespace

std::string ToText(double value) { return RoundTripText(value, false); }
std::string ToText(float value) { return RoundTripText(value, true); }
std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value) || std::isinf(value)) return RoundTripText(value, false);
  return Signed(std::signbit(value), FixedAbs(std::fabs(value), decimals));
}

std::string FormatArg::Render(std::string_view format) const {
  switch (kind_) {
    case Kind::Null:
      return {};
    case Kind::Bool:
      return u_ ? "True" : "False";
    case Kind::Char16: {
      std::string out;
      AppendUtf8(out, static_cast<char32_t>(u_));
      return out;
    }
    case Kind::Text:
      return std::string(text_);
    case Kind::Text16:
      return Utf16ToUtf8(text16_);
    case Kind::Signed: {
      if (format.empty()) return std::to_string(i_);
      const bool negative = i_ < 0;
      const std::uint64_t bits = static_cast<std::uint64_t>(i_);
      const std::uint64_t mag = negative ? ~bits + 1 : bits;
      if (!IsStandardNumeric(format)) return CustomNumber(static_cast<double>(i_), format);
      return FormatInteger(negative, mag, bits, bits_, format);
    }
    case Kind::Unsigned:
      if (format.empty()) return std::to_string(u_);
      if (!IsStandardNumeric(format)) return CustomNumber(static_cast<double>(u_), format);
      return FormatInteger(false, u_, u_, bits_, format);
    case Kind::Single:
      return FormatReal(d_, true, format);
    case Kind::Double:
      return FormatReal(d_, false, format);
    case Kind::Custom:
      return custom_(object_, format);
  }
  return {};
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      throw FormatException(kBadFormat);
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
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
    std::string spec;
    if (i < n && format[i] == ':') {
      ++i;
      while (i < n) {
        if (format[i] == '}') {
          if (i + 1 < n && format[i + 1] == '}') {
            spec.push_back('}');
            i += 2;
            continue;
          }
          break;
        }
        if (format[i] == '{') {
          if (i + 1 < n && format[i + 1] == '{') {
            spec.push_back('{');
            i += 2;
            continue;
          }
          throw FormatException(kBadFormat);
        }
        spec.push_back(format[i++]);
      }
    }
    if (i >= n || format[i] != '}') throw FormatException(kBadFormat);
    ++i;
    if (index >= args.size()) throw FormatException(kBadIndex);
    std::string text = args[index].Render(spec);
    out += alignment ? Align(std::move(text), alignment) : text;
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
