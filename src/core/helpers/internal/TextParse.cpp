#include "core/helpers/internal/TextParse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace Net::detail {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Splits an optional sign off; false when nothing but digits follow is not
// the case.
bool SignedDigits(std::string_view text, bool& negative, std::string_view& digits) {
  text = Trim(text);
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  digits = text;
  return true;
}

bool Accumulate(std::string_view digits, std::uint64_t limit, std::uint64_t& value) {
  std::uint64_t v = 0;
  for (char c : digits) {
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (d > limit || v > (limit - d) / 10) return false;
    v = v * 10 + d;
  }
  value = v;
  return true;
}

// The managed float form made into what from_chars reads: no white space,
// no thousands separators. Special names are handled by the caller.
bool FloatText(std::string_view text, std::string& out, bool& negative, long& magnitude) {
  text = Trim(text);
  out.clear();
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    if (negative) out += '-';
    text.remove_prefix(1);
  }
  std::size_t i = 0;
  int intDigits = 0, fracDigits = 0, leadingZeros = 0;
  bool seenNonZero = false;
  for (; i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && intDigits > 0)); ++i) {
    if (text[i] == ',') continue;
    out += text[i];
    ++intDigits;
    if (text[i] != '0') seenNonZero = true;
    if (!seenNonZero) ++leadingZeros;
  }
  if (i < text.size() && text[i] == '.') {
    out += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      out += text[i];
      ++fracDigits;
    }
  }
  if (intDigits + fracDigits == 0) return false;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out += 'e';
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      out += text[i];
      ++i;
    }
    if (i >= text.size() || !IsDigit(text[i])) return false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      out += text[i];
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != text.size()) return false;
  magnitude = (intDigits - leadingZeros) + exponent;
  return true;
}

template <typename F>
bool TryParseFloating(std::string_view text, F& value) {
  const std::string_view trimmed = Trim(text);
  struct Named {
    std::string_view name;
    F value;
  };
  const Named names[] = {{"Infinity", std::numeric_limits<F>::infinity()},
                         {"+Infinity", std::numeric_limits<F>::infinity()},
                         {"-Infinity", -std::numeric_limits<F>::infinity()},
                         {"NaN", std::numeric_limits<F>::quiet_NaN()}};
  for (const auto& n : names) {
    if (EqualsIgnoreCase(trimmed, n.name)) {
      value = n.value;
      return true;
    }
  }
  std::string clean;
  bool negative;
  long magnitude;
  if (!FloatText(text, clean, negative, magnitude)) return false;
  F parsed{};
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
  if (ec == std::errc::result_out_of_range) {
    // Too large becomes infinite and too small zero, as the managed parse does.
    parsed = magnitude > 0 ? std::numeric_limits<F>::infinity() : F(0);
    if (negative) parsed = -parsed;
  } else if (ec != std::errc() || end != clean.data() + clean.size()) {
    return false;
  }
  value = parsed;
  return true;
}

bool Number(std::string_view s, std::size_t& i, int minDigits, int maxDigits, int& value) {
  int n = 0, v = 0;
  while (i < s.size() && IsDigit(s[i]) && n < maxDigits) {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  value = v;
  return n >= minDigits;
}

bool Expect(std::string_view s, std::size_t& i, char c) {
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

// "HH:mm[:ss[.fffffff]]" from i to the end.
bool TimeOfDay(std::string_view s, std::size_t i, std::int64_t& ticks) {
  int hour, minute, second = 0;
  if (!Number(s, i, 1, 2, hour) || !Expect(s, i, ':') || !Number(s, i, 2, 2, minute)) return false;
  std::int64_t fraction = 0;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!Number(s, i, 2, 2, second)) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      int digits = 0;
      while (i < s.size() && IsDigit(s[i])) {
        if (digits < 7) fraction = fraction * 10 + (s[i] - '0');
        ++digits;
        ++i;
      }
      if (digits == 0) return false;
      for (int d = digits; d < 7; ++d) fraction *= 10;
    }
  }
  if (i != s.size() || hour > 23 || minute > 59 || second > 59) return false;
  ticks = ((hour * 60LL + minute) * 60LL + second) * 10'000'000LL + fraction;
  return true;
}

}  // namespace

bool TryParseBool(std::string_view text, bool& value) {
  const std::string_view t = Trim(text);
  if (EqualsIgnoreCase(t, "True")) {
    value = true;
    return true;
  }
  if (EqualsIgnoreCase(t, "False")) {
    value = false;
    return true;
  }
  return false;
}

bool TryParseInteger(std::string_view text, std::int64_t min, std::int64_t max,
                     std::int64_t& value) {
  bool negative;
  std::string_view digits;
  if (!SignedDigits(text, negative, digits)) return false;
  const std::uint64_t limit =
      negative ? static_cast<std::uint64_t>(-(min + 1)) + 1 : static_cast<std::uint64_t>(max);
  std::uint64_t magnitude;
  if (!Accumulate(digits, limit, magnitude)) return false;
  // Negating in unsigned arithmetic keeps the smallest value defined.
  value =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

bool TryParseUInt64(std::string_view text, std::uint64_t& value) {
  bool negative;
  std::string_view digits;
  if (!SignedDigits(text, negative, digits)) return false;
  std::uint64_t v;
  if (!Accumulate(digits, negative ? 0 : std::numeric_limits<std::uint64_t>::max(), v))
    return false;
  value = v;
  return true;
}

bool TryParseDouble(std::string_view text, double& value) { return TryParseFloating(text, value); }
bool TryParseSingle(std::string_view text, float& value) { return TryParseFloating(text, value); }

bool TryParseChar16(std::string_view text, char16_t& value) {
  const std::u16string units = Rt::Utf8ToUtf16(text);
  if (units.size() != 1) return false;
  value = units[0];
  return true;
}

bool TryParseDateTime(std::string_view text, Rt::DateTime& value) {
  const std::string_view s = Trim(text);
  std::size_t i = 0;
  int year, month, day;
  int first;
  if (!Number(s, i, 1, 4, first)) return false;
  if (i < s.size() && (s[i] == '-' || (s[i] == '/' && i == 4))) {
    const char sep = s[i++];
    year = first;
    if (!Number(s, i, 1, 2, month) || !Expect(s, i, sep) || !Number(s, i, 1, 2, day)) return false;
  } else {
    month = first;
    if (!Expect(s, i, '/') || !Number(s, i, 1, 2, day) || !Expect(s, i, '/') ||
        !Number(s, i, 4, 4, year))
      return false;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > Rt::DateTime::DaysInMonth(year, month))
    return false;
  std::int64_t time = 0;
  if (i < s.size()) {
    if (s[i] != ' ' && s[i] != 'T') return false;
    ++i;
    while (i < s.size() && s[i] == ' ') ++i;
    if (!TimeOfDay(s, i, time)) return false;
  }
  try {
    value = Rt::DateTime::Create(year, month, day).AddTicks(time);
  } catch (const Rt::Exception&) {
    return false;
  }
  return true;
}

}  // namespace Net::detail
