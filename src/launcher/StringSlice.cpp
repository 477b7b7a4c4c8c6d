#include "launcher/StringSlice.h"

#include <deque>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace {

constexpr const char* kIndexOutside = "Index was outside the bounds of the array.";
constexpr std::size_t kMaxPooledLists = 10;

std::deque<std::unique_ptr<StringSlice::SliceList>>& ListSlicePool() {
  thread_local std::deque<std::unique_ptr<StringSlice::SliceList>> pool;
  return pool;
}

std::int32_t CheckedPosition(std::int64_t value, const char* name) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    throw Net::Rt::ArgumentOutOfRangeException(name);
  return static_cast<std::int32_t>(value);
}

std::int32_t LengthOf(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw Net::Rt::ArgumentOutOfRangeException("text", "the text is too long for a slice");
  return static_cast<std::int32_t>(size);
}

// The managed runtime's white space (Unicode White_Space).
bool IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

StringSlice::StringSlice(const Utf16Text& text)
    : StringSlice(text.empty() ? nullptr : std::make_shared<const std::u16string>(text.View())) {}

StringSlice::StringSlice(const Utf16Text& text, std::int32_t start, std::int32_t end)
    : StringSlice(text.empty() ? nullptr : std::make_shared<const std::u16string>(text.View()),
                  start, end) {}

StringSlice::StringSlice(std::shared_ptr<const std::u16string> text)
    : StringSlice(text, 0, text ? LengthOf(text->size()) : 0) {}

StringSlice::StringSlice(std::shared_ptr<const std::u16string> text, std::int32_t start,
                         std::int32_t end)
    : Length(CheckedPosition(std::int64_t{end} - start, "end")),
      _str(text && !text->empty() ? std::move(text) : nullptr),
      _start(start),
      _end(end) {}

StringSlice::StringSlice(const StringBuilder& sb) : StringSlice(sb, 0, sb.Length()) {}

StringSlice::StringSlice(const StringBuilder& sb, std::int32_t start, std::int32_t end)
    : Length(CheckedPosition(std::int64_t{end} - start, "end")),
      _sb(&sb),
      _start(start),
      _end(end) {}

char16_t StringSlice::At(std::int64_t position) const {
  if (_sb) {
    if (position < 0 || position >= _sb->Length())
      throw Net::Rt::IndexOutOfRangeException(kIndexOutside);
    return (*_sb)[static_cast<std::int32_t>(position)];
  }
  const std::size_t size = _str ? _str->size() : 0;
  if (position < 0 || static_cast<std::uint64_t>(position) >= size)
    throw Net::Rt::IndexOutOfRangeException(kIndexOutside);
  return (*_str)[static_cast<std::size_t>(position)];
}

StringSlice StringSlice::Part(std::int64_t start, std::int64_t end) const {
  StringSlice part = *this;
  part._start = CheckedPosition(start, "start");
  part._end = CheckedPosition(end, "end");
  part.Length = CheckedPosition(end - start, "length");
  return part;
}

char16_t StringSlice::operator[](std::int32_t i) const { return At(std::int64_t{_start} + i); }

StringSlice StringSlice::Substring(std::int32_t start, std::int32_t length) const {
  const std::int64_t from = std::int64_t{_start} + start;
  return Part(from, from + length);
}

StringSlice StringSlice::Substring(std::int32_t start) const {
  return Part(std::int64_t{_start} + start, _end);
}

bool StringSlice::OccursAtUnits(std::u16string_view text, std::int64_t position) const {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (At(position + static_cast<std::int64_t>(i)) != text[i]) return false;
  return true;
}

std::int32_t StringSlice::IndexOfUnits(std::u16string_view text) const {
  const std::int64_t last = std::int64_t{_end} - static_cast<std::int64_t>(text.size());
  for (std::int64_t p = _start; p <= last; ++p)
    if (OccursAtUnits(text, p)) return static_cast<std::int32_t>(p - _start);
  return -1;
}

std::int32_t StringSlice::IndexOf(const Utf16Text& text) const { return IndexOfUnits(text.View()); }

std::int32_t StringSlice::IndexOf(const StringSlice& text) const {
  const std::u16string units = text.ToU16String();
  return IndexOfUnits(units);
}

std::int32_t StringSlice::IndexOf(char16_t c) const {
  const std::int32_t p = IndexOf2(c);
  return p < 0 ? -1 : p - _start;
}

std::int32_t StringSlice::IndexOf2(char16_t c) const {
  for (std::int64_t p = _start; p < _end; ++p)
    if (At(p) == c) return static_cast<std::int32_t>(p);
  return -1;
}

std::int32_t StringSlice::IndexOfAny(std::u16string_view chars) const {
  for (std::int64_t p = _start; p < _end; ++p)
    if (chars.find(At(p)) != std::u16string_view::npos)
      return static_cast<std::int32_t>(p - _start);
  return -1;
}

bool StringSlice::OccursAt(const Utf16Text& text, std::int32_t position) const {
  return OccursAtUnits(text.View(), position);
}

bool StringSlice::OccursAt(const StringSlice& text, std::int32_t position) const {
  return OccursAtUnits(text.ToU16String(), position);
}

bool StringSlice::StartsWith(const Utf16Text& text) const {
  return static_cast<std::size_t>(std::max(Length, 0)) >= text.size() &&
         OccursAtUnits(text.View(), _start);
}

bool StringSlice::StartsWith(const StringSlice& text) const {
  return Length >= text.Length && OccursAt(text, _start);
}

StringSlice StringSlice::TrimStart() const {
  for (std::int64_t p = _start; p < _end; ++p)
    if (!IsWhiteSpace(At(p))) return Part(p, _end);
  return StringSlice();
}

template <typename Sink>
void StringSlice::SplitInto(char16_t separator, std::int32_t max, bool limitAlways,
                            Sink& out) const {
  std::int64_t partStart = _start;
  const bool limited = limitAlways || max > 0;
  for (std::int64_t p = _start; p < _end; ++p) {
    if (At(p) != separator) continue;
    out.push_back(Part(partStart, p));
    partStart = p + 1;
    if (limited && static_cast<std::int64_t>(out.size()) >= std::int64_t{max} - 1) break;
  }
  if (partStart < _end) out.push_back(Part(partStart, _end));
}

StringSlice::SliceList StringSlice::Split(char16_t separator, std::int32_t max) const {
  SliceList parts;
  SplitInto(separator, max, true, parts);
  return parts;
}

std::unique_ptr<StringSlice::SliceList> StringSlice::SplitPoolList(char16_t separator,
                                                                   std::int32_t max) const {
  auto parts = PoolSliceList();
  SplitInto(separator, max, false, *parts);
  return parts;
}

std::unique_ptr<StringSlice::SliceList> StringSlice::PoolSliceList() {
  auto& pool = ListSlicePool();
  if (pool.empty()) return std::make_unique<SliceList>();
  auto list = std::move(pool.front());
  pool.pop_front();
  return list;
}

void StringSlice::DelSliceList(std::unique_ptr<SliceList>& list) {
  if (!list) return;
  list->clear();
  auto& pool = ListSlicePool();
  if (pool.size() < kMaxPooledLists) pool.push_back(std::move(list));
  list.reset();
}

bool StringSlice::Equals(const StringSlice& other) const {
  if (Length != other.Length) return false;
  for (std::int32_t i = 0; i < Length; ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

bool StringSlice::Equals(const Utf16Text& text) const {
  const std::u16string_view units = text.View();
  if (static_cast<std::int64_t>(units.size()) != Length) return false;
  return OccursAtUnits(units, _start);
}

std::int32_t StringSlice::GetHashCode() const {
  std::uint32_t h = 0;
  for (std::int32_t i = 0; i < Length; ++i) h = (h + (*this)[i]) * 31u;
  return static_cast<std::int32_t>(h);
}

std::u16string StringSlice::ToU16String() const {
  std::u16string units;
  if (Length > 0) units.reserve(static_cast<std::size_t>(Length));
  for (std::int64_t p = _start; p < _end; ++p) units.push_back(At(p));
  return units;
}

std::string StringSlice::ToString() const { return Net::Rt::Utf16ToUtf8(ToU16String()); }

std::int32_t StringSlice::Compare(const StringSlice& a, const StringSlice& b) {
  const std::int32_t shorter = std::max(0, std::min(a.Length, b.Length));
  for (std::int32_t i = 0; i < shorter; ++i) {
    const int diff = int{a[i]} - int{b[i]};
    if (diff != 0) return diff;
  }
  return a.Length < b.Length ? -1 : a.Length > b.Length ? 1 : 0;
}

std::int64_t StringSlice::PointPosition() const {
  const std::int32_t point = IndexOf2(u'.');
  return point < 0 ? _end : point;
}

StringSlice::Whole StringSlice::ScanWhole(std::int64_t point) const {
  std::int64_t from = point;
  while (from > _start && IsDigit(At(from - 1))) --from;
  return {from, from > _start && At(from - 1) == u'-'};
}

std::uint64_t StringSlice::Magnitude(std::int64_t from, std::int64_t point,
                                     std::uint64_t limit) const {
  std::uint64_t value = 0;
  for (std::int64_t p = from; p < point; ++p) {
    const std::uint64_t d = At(p) - u'0';
    if (value > (limit - d) / 10)
      throw Net::Rt::OverflowException("Value was either too large or too small.");
    value = value * 10 + d;
  }
  return value;
}

std::int32_t StringSlice::ToInt32() const {
  const std::int64_t point = PointPosition();
  const Whole w = ScanWhole(point);
  const std::uint64_t m =
      Magnitude(w.from, point, w.negative ? std::uint64_t{1} << 31 : std::uint64_t{INT32_MAX});
  return w.negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(m))
                    : static_cast<std::int32_t>(m);
}

std::int64_t StringSlice::ToInt64() const {
  const std::int64_t point = PointPosition();
  const Whole w = ScanWhole(point);
  const std::uint64_t m =
      Magnitude(w.from, point, w.negative ? std::uint64_t{1} << 63 : std::uint64_t{INT64_MAX});
  return w.negative ? static_cast<std::int64_t>(0u - m) : static_cast<std::int64_t>(m);
}

std::uint64_t StringSlice::ToUInt64() const {
  const std::int64_t point = PointPosition();
  const Whole w = ScanWhole(point);
  return w.negative ? 0 : Magnitude(w.from, point, UINT64_MAX);
}

double StringSlice::ToDouble() const {
  const std::int64_t point = PointPosition();
  double fraction = 0;
  double scale = 1;
  for (std::int64_t p = point + 1; p < _end && IsDigit(At(p)); ++p) {
    scale *= 10;
    fraction += (At(p) - u'0') / scale;
  }
  const Whole w = ScanWhole(point);
  double whole = 0;
  for (std::int64_t p = w.from; p < point; ++p) whole = whole * 10 + (At(p) - u'0');
  const double sum = whole + fraction;
  return w.negative ? -sum : sum;
}
