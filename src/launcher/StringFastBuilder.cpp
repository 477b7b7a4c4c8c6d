#include "launcher/StringFastBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace {

// The digits of a scaled float, rounded to a whole number with ties to even.
// Above 2^63 the double is a whole number already and is written exactly.
std::size_t WholeDigits(double d, char* out, std::size_t room) {
  if (d < 9223372036854775808.0) {
    const auto n = static_cast<std::uint64_t>(std::nearbyint(d));  // FE_TONEAREST: ties to even
    return static_cast<std::size_t>(std::to_chars(out, out + room, n).ptr - out);
  }
  return static_cast<std::size_t>(
      std::to_chars(out, out + room, d, std::chars_format::fixed, 0).ptr - out);
}

}  // namespace

StringFastBuilder::StringFastBuilder(std::int32_t initialCapacity) {
  if (initialCapacity < 0) throw Net::Rt::ArgumentOutOfRangeException("initialCapacity");
  m_buffer.resize(static_cast<std::size_t>(initialCapacity));
  m_charsCapacity = initialCapacity;
}

const std::string& StringFastBuilder::ToString() {
  if (!m_isStringGenerated) {
    m_stringGenerated = Net::Rt::Utf16ToUtf8(Chars());
    m_isStringGenerated = true;
  }
  return m_stringGenerated;
}

bool StringFastBuilder::IsModified(std::int32_t value) {
  if (value == m_valueControlInt) return false;
  m_valueControlInt = value;
  return true;
}

bool StringFastBuilder::IsModified(const Net::Rt::Object& value) {
  if (value.Equals(m_valueControl)) return false;
  m_valueControl = value;
  return true;
}

StringFastBuilder& StringFastBuilder::Set(std::string text) {
  Clear();
  AppendUnits(Net::Rt::Utf8ToUtf16(text));
  m_stringGenerated = std::move(text);
  m_isStringGenerated = true;
  return *this;
}

StringFastBuilder& StringFastBuilder::Set(std::span<const Net::Rt::FormatArg> values) {
  Clear();
  for (const auto& v : values) AppendText(v);
  return *this;
}

StringFastBuilder& StringFastBuilder::Clear() {
  m_bufferPos = 0;
  Changed();
  return *this;
}

StringFastBuilder& StringFastBuilder::Append(const Utf16Text& text) {
  return AppendUnits(text.View());
}

StringFastBuilder& StringFastBuilder::AppendText(const Net::Rt::FormatArg& value) {
  return AppendUnits(Net::Rt::Utf8ToUtf16(value.Render({})));
}

StringFastBuilder& StringFastBuilder::AppendUnits(std::u16string_view units) {
  if (units.size() > static_cast<std::size_t>(INT32_MAX))
    throw Net::Rt::OverflowException("the text is too long");
  ReallocateIFN(static_cast<std::int32_t>(units.size()));
  if (!units.empty())
    std::memcpy(m_buffer.data() + m_bufferPos, units.data(), units.size() * sizeof(char16_t));
  m_bufferPos += static_cast<std::int32_t>(units.size());
  Changed();
  return *this;
}

StringFastBuilder& StringFastBuilder::Append(std::uint64_t value) {
  ReallocateIFN(32);
  const std::int32_t first = m_bufferPos;
  do {
    Put(static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  std::reverse(m_buffer.begin() + first, m_buffer.begin() + m_bufferPos);
  Changed();
  return *this;
}

StringFastBuilder& StringFastBuilder::Append(std::int32_t value) {
  ReallocateIFN(16);
  // The magnitude in unsigned arithmetic, so the minimum has one too.
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    Put(u'-');
    magnitude = 0u - magnitude;
  }
  const std::int32_t first = m_bufferPos;
  do {
    Put(static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  std::reverse(m_buffer.begin() + first, m_buffer.begin() + m_bufferPos);
  Changed();
  return *this;
}

// The float is scaled by ten until it is at least 1,000,000 (s times),
// rounded to a whole number with ties to even, and written with a point
// before its last s digits, trailing zeros of those dropped: at least seven
// significant digits, never an exponent.
StringFastBuilder& StringFastBuilder::Append(float value) {
  ReallocateIFN(32);
  if (std::isnan(value)) return AppendUnits(u"NaN");
  if (std::isinf(value)) return AppendUnits(value > 0 ? u"Infinity" : u"-Infinity");
  if (value == 0) return AppendUnits(u"0");
  const bool negative = value < 0;
  double d = negative ? -double{value} : double{value};
  int s = 0;
  while (d < 1000000.0) {
    d *= 10;
    ++s;
  }
  char digits[64];
  const std::size_t count = WholeDigits(d, digits, sizeof digits);
  const std::size_t scale = static_cast<std::size_t>(s);
  // The digits left-padded with zeros to at least s of them.
  const std::size_t total = std::max(count, scale);
  auto digitAt = [&](std::size_t j) -> char16_t {
    return j < total - count ? u'0' : static_cast<char16_t>(digits[j - (total - count)]);
  };
  // Sign, digits, a leading zero and the point at most.
  ReallocateIFN(static_cast<std::int32_t>(total + 3));
  if (negative) Put(u'-');
  if (total == scale) Put(u'0');
  for (std::size_t j = 0; j < total - scale; ++j) Put(digitAt(j));
  std::size_t last = total;
  while (last > total - scale && digitAt(last - 1) == u'0') --last;
  if (last > total - scale) {
    Put(u'.');
    for (std::size_t j = total - scale; j < last; ++j) Put(digitAt(j));
  }
  Changed();
  return *this;
}

void StringFastBuilder::ReallocateIFN(std::int32_t charsToAdd) {
  if (charsToAdd <= 0) return;
  const std::int64_t needed = static_cast<std::int64_t>(m_bufferPos) + charsToAdd;
  if (needed <= m_charsCapacity) return;
  const std::int64_t grown =
      std::max<std::int64_t>(static_cast<std::int64_t>(m_charsCapacity) + charsToAdd,
                             2 * static_cast<std::int64_t>(m_charsCapacity));
  if (grown > INT32_MAX) throw Net::Rt::OverflowException("the builder cannot grow any further");
  m_buffer.resize(static_cast<std::size_t>(grown));
  m_charsCapacity = static_cast<std::int32_t>(grown);
}

StringFastBuilder& StringFastBuilder::Replace(const Utf16Text& oldText, const Utf16Text& newText) {
  const std::u16string_view from = oldText.View();
  if (m_bufferPos == 0 || from.empty()) return *this;
  const std::u16string_view to = newText.View();
  const std::u16string_view written = Chars();
  for (std::size_t i = 0; i < written.size();) {
    if (written.size() - i >= from.size() && written.compare(i, from.size(), from) == 0) {
      m_replacement.insert(m_replacement.end(), to.begin(), to.end());
      i += from.size();
    } else {
      m_replacement.push_back(written[i++]);
    }
  }
  if (m_replacement.size() > static_cast<std::size_t>(INT32_MAX))
    throw Net::Rt::OverflowException("the text is too long");
  const auto length = static_cast<std::int32_t>(m_replacement.size());
  ReallocateIFN(length - m_bufferPos);
  std::copy(m_replacement.begin(), m_replacement.end(), m_buffer.begin());
  m_bufferPos = length;
  m_replacement.clear();
  Changed();
  return *this;
}
