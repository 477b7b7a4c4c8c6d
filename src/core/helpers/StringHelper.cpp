#include "core/helpers/StringHelper.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace Net::Helper {

int StringHelper::FindHitCount(std::string_view text, char16_t value) {
  int hits = 0;
  for (char16_t c : Rt::Utf8ToUtf16(text)) hits += c == value;
  return hits;
}

void StringHelper::RemoveHit(std::string& text, char16_t value, int hitCount) {
  std::u16string wide = Rt::Utf8ToUtf16(text);
  int seen = 0;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == value && seen++ == hitCount) {
      wide.resize(i);
      text = Rt::Utf16ToUtf8(wide);
      return;
    }
  }
}

void StringHelper::CheckSqlString(std::string& value, int length) {
  std::u16string wide = Rt::Utf8ToUtf16(value);
  if (length >= 0 && wide.size() > static_cast<std::size_t>(length)) wide.resize(length);
  std::u16string out;
  out.reserve(wide.size() + 8);
  for (char16_t c : wide) {
    if (c == u'\\')
      out += u"\\\\";
    else if (c == u'\'')
      out += u"\\'";
    else
      out.push_back(c);
  }
  value = Rt::Utf16ToUtf8(out);
}

int StringHelper::IndexOf(const Rt::List<char16_t>& chars, std::string_view text) {
  const std::u16string wide = Rt::Utf8ToUtf16(text);
  const int n = chars.Count(), m = static_cast<int>(wide.size());
  for (int i = 0; i + m <= n; ++i) {
    int k = 0;
    while (k < m && chars[i + k] == wide[k]) ++k;
    if (k == m) return i;
  }
  return -1;
}

namespace {

void CheckRange(const Rt::List<char16_t>& chars, int index, int count) {
  if (index < 0) throw Rt::ArgumentOutOfRangeException("index");
  if (count < 0) throw Rt::ArgumentOutOfRangeException("count");
  if (chars.Count() - index < count)
    throw Rt::ArgumentException(
        "Offset and length were out of bounds for the array or count is greater than the number "
        "of elements from index to the end of the source collection.");
}

}  // namespace

void StringHelper::Remove(Rt::List<char16_t>& chars, int index, int count) {
  CheckRange(chars, index, count);
  auto& items = chars.Items();
  items.erase(items.begin() + index, items.begin() + index + count);
}

std::string StringHelper::ToString(const Rt::List<char16_t>& chars) {
  std::u16string wide;
  wide.reserve(chars.Count());
  for (int i = 0; i < chars.Count(); ++i) wide.push_back(chars[i]);
  return Rt::Utf16ToUtf8(wide);
}

Rt::List<char16_t> StringHelper::Substring(const Rt::List<char16_t>& chars, int index, int count) {
  CheckRange(chars, index, count);
  const auto& items = chars.Items();
  return Rt::List<char16_t>(
      std::vector<char16_t>(items.begin() + index, items.begin() + index + count));
}

}  // namespace Net::Helper
