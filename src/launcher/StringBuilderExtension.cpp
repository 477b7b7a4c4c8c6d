#include "launcher/StringBuilderExtension.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "launcher/StringHelper.h"
#include "launcher/internal/TextCase.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace {

using Units = std::u16string_view;

struct Shared {
  // Inserts move text through this buffer; it never shrinks.
  std::vector<char16_t> bufferCharArray = std::vector<char16_t>(256);
  // Converted arguments of the running AppendFormatNoGC.
  std::array<std::optional<std::u16string>, StringBuilderExtension::kMaxFormatParams>
      s_StringParamBuffer;
};

Shared& Mine() {
  thread_local Shared shared;
  return shared;
}

// "{0}" to "{17}".
const std::array<std::u16string, 18>& ParamNumArray() {
  static const std::array<std::u16string, 18> names = [] {
    std::array<std::u16string, 18> n;
    for (std::size_t i = 0; i < n.size(); ++i)
      n[i] = Net::Rt::Utf8ToUtf16("{" + std::to_string(i) + "}");
    return n;
  }();
  return names;
}

std::u16string Placeholder(std::size_t index) {
  if (index < ParamNumArray().size()) return ParamNumArray()[index];
  return Net::Rt::Utf8ToUtf16("{" + std::to_string(index) + "}");
}

const StringBuilder& Required(const StringBuilder* sb) {
  if (!sb)
    throw Net::Rt::NullReferenceException("Object reference not set to an instance of an object.");
  return *sb;
}

// Inserts `units` at `position`: the inserted units and the tail go through
// the shared buffer, the builder is cut at the position and the buffer's
// units are appended.
void InsertUnits(StringBuilder& sb, Units units, std::int32_t position) {
  const Units tail = sb.View().substr(static_cast<std::size_t>(position));
  const std::size_t n = units.size() + tail.size();
  std::vector<char16_t>& buffer = Mine().bufferCharArray;
  if (buffer.size() < n) {
    const std::size_t doubled =
        std::min<std::size_t>(2 * buffer.size(), StringBuilderExtension::MaxBufferCharLen);
    buffer.resize(std::max(doubled, n));
  }
  std::copy(units.begin(), units.end(), buffer.begin());
  std::copy(tail.begin(), tail.end(), buffer.begin() + static_cast<std::ptrdiff_t>(units.size()));
  sb.Length(position);
  sb.Append(Units(buffer.data(), n));
}

StringBuilder* Insert(StringBuilder* sb, Units text, std::int32_t position, std::int32_t count) {
  if (!sb || position > sb->Length()) return sb;
  if (position < 0) throw Net::Rt::ArgumentOutOfRangeException("index");
  const std::size_t take = count < 0 ? text.size() : static_cast<std::size_t>(count);
  if (text.size() < take) return sb;
  InsertUnits(*sb, text.substr(0, take), position);
  return sb;
}

bool Same(char16_t a, char16_t b, bool ignoreCase) {
  return a == b || (ignoreCase && Main::detail::ToLower(a) == Main::detail::ToLower(b));
}

std::int32_t Find(const StringBuilder& sb, Units text, std::int32_t start, bool ignoreCase) {
  if (start < 0) throw Net::Rt::ArgumentOutOfRangeException("startIndex");
  const Units hay = sb.View();
  if (static_cast<std::size_t>(start) > hay.size()) return -1;
  if (text.size() > hay.size()) return -1;
  for (std::size_t i = static_cast<std::size_t>(start); i + text.size() <= hay.size(); ++i) {
    std::size_t j = 0;
    while (j < text.size() && Same(hay[i + j], text[j], ignoreCase)) ++j;
    if (j == text.size()) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Replaces occurrences of `from` that end at or before `limit`, searching
// from `start`, each by the units `put` gives (inserted one insert at a time
// through the shared buffer).
template <typename Put>
StringBuilder* ReplaceAll(StringBuilder* sb, Units from, std::int32_t start, std::int64_t limit,
                          Put put) {
  if (!sb || sb->Length() == 0 || from.empty()) return sb;
  std::int32_t index = Find(*sb, from, start, false);
  while (index != -1 && std::int64_t{index} + static_cast<std::int64_t>(from.size()) <= limit) {
    sb->Remove(index, static_cast<std::int32_t>(from.size()));
    const std::int32_t inserted = put(*sb, index);
    index = Find(*sb, from, index + inserted, false);
  }
  return sb;
}

auto InsertText(Units text) {
  return [text](StringBuilder& sb, std::int32_t at) {
    if (!text.empty()) InsertUnits(sb, text, at);
    return static_cast<std::int32_t>(text.size());
  };
}

// The builder's units, copied: the builder may be the one being changed.
std::u16string UnitsOf(const StringBuilder* sb) {
  return sb ? std::u16string(sb->View()) : std::u16string();
}

void ClearAndAppend(StringBuilder& sb, Units format) {
  sb.Clear();
  sb.Append(format);
}

}  // namespace

StringBuilderExtension::FormatParam::FormatParam(const char* text) {
  if (text) {
    kind_ = Kind::Text;
    text_ = Net::Rt::Utf8ToUtf16(text);
  }
}

StringBuilderExtension::FormatParam::FormatParam(const Net::Rt::Object& value) {
  if (value.IsNull()) return;
  if (value.Is<double>()) {
    kind_ = Kind::Double;
    double_ = value.As<double>();
  } else if (value.Is<float>()) {
    kind_ = Kind::Float;
    float_ = value.As<float>();
  } else if (value.Is<std::int32_t>()) {
    kind_ = Kind::Int;
    int_ = value.As<std::int32_t>();
  } else if (value.Is<std::uint64_t>()) {
    kind_ = Kind::ULong;
    ulong_ = value.As<std::uint64_t>();
  } else {
    kind_ = Kind::Text;
    text_ = Net::Rt::Utf8ToUtf16(value.ToString());
  }
}

std::u16string StringBuilderExtension::FormatParam::Text() const {
  switch (kind_) {
    case Kind::None:
      return {};
    case Kind::Int:
      return Net::Rt::Utf8ToUtf16(StringHelper::IntToStr(int_));
    case Kind::ULong:
      return Net::Rt::Utf8ToUtf16(StringHelper::UlongToStr(ulong_));
    case Kind::Float:
      return Net::Rt::Utf8ToUtf16(StringHelper::FloatToStr(float_));
    case Kind::Double: {
      // Truncated toward zero; out-of-range values saturate (a plain cast
      // would be undefined).
      const double t = std::trunc(double_);
      const std::int32_t whole = std::isnan(t)            ? 0
                                 : t <= double{INT32_MIN} ? INT32_MIN
                                 : t >= double{INT32_MAX} ? INT32_MAX
                                                          : static_cast<std::int32_t>(t);
      return Net::Rt::Utf8ToUtf16(StringHelper::IntToStr(whole));
    }
    case Kind::Text:
      return text_;
  }
  return {};
}

StringBuilder* StringBuilderExtension::InsertNoGC(StringBuilder* sb, char16_t c,
                                                  std::int32_t position) {
  return Insert(sb, Units(&c, 1), position, 1);
}

StringBuilder* StringBuilderExtension::InsertNoGC(StringBuilder* sb, const Utf16Text& text,
                                                  std::int32_t position, std::int32_t count) {
  return Insert(sb, text.View(), position, count);
}

StringBuilder* StringBuilderExtension::InsertNoGC(StringBuilder* sb, const StringBuilder* other,
                                                  std::int32_t position, std::int32_t count) {
  if (!other) return sb;
  return Insert(sb, UnitsOf(other), position, count);
}

StringBuilder* StringBuilderExtension::AppendStringBuilderNoGC(StringBuilder* sb,
                                                               const StringBuilder* other) {
  if (!sb || !other || other->Length() == 0) return sb;
  sb->EnsureCapacity(sb->Length() + other->Length());
  sb->Append(other->View());
  return sb;
}

StringBuilder* StringBuilderExtension::SubStringBuilder(StringBuilder* sb,
                                                        const StringBuilder* other,
                                                        std::int32_t start, std::int32_t count) {
  try {
    if (!sb || !other || start < 0 || count < 0) return sb;
    if (other->Length() < std::int64_t{start} + count) return sb;
    const std::u16string part(
        other->View().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
    InsertUnits(*sb, part, 0);
  } catch (...) {
  }
  return sb;
}

std::int32_t StringBuilderExtension::IndexOf(const StringBuilder* sb, const Utf16Text& text,
                                             std::int32_t start, bool ignoreCase) {
  return Find(Required(sb), text.View(), start, ignoreCase);
}

std::int32_t StringBuilderExtension::IndexOf(const StringBuilder* sb, const StringBuilder* text,
                                             std::int32_t start, bool ignoreCase) {
  return Find(Required(sb), Required(text).View(), start, ignoreCase);
}

std::int32_t StringBuilderExtension::IndexOf(const StringBuilder* sb, char16_t c,
                                             std::int32_t start, bool ignoreCase) {
  return Find(Required(sb), Units(&c, 1), start, ignoreCase);
}

std::int32_t StringBuilderExtension::LastIndexOf(const StringBuilder* sb, const Utf16Text& text) {
  const Units hay = Required(sb).View();
  const Units needle = text.View();
  if (needle.empty() || needle.size() > hay.size()) return -1;
  const std::size_t at = hay.rfind(needle);
  return at == Units::npos ? -1 : static_cast<std::int32_t>(at);
}

std::int32_t StringBuilderExtension::LastIndexOf(const StringBuilder* sb, char16_t c) {
  const std::size_t at = Required(sb).View().rfind(c);
  return at == Units::npos ? -1 : static_cast<std::int32_t>(at);
}

StringBuilder* StringBuilderExtension::ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                                   const Utf16Text& newText) {
  return ReplaceAll(sb, oldText.View(), 0, INT64_MAX, InsertText(newText.View()));
}

StringBuilder* StringBuilderExtension::ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                                   const StringSlice& newText) {
  return ReplaceAll(sb, oldText.View(), 0, INT64_MAX,
                    [&newText](StringBuilder& b, std::int32_t at) {
                      for (std::int32_t i = 0; i < newText.Length; ++i)
                        InsertNoGC(&b, newText[i], at + i);
                      return std::max(newText.Length, 0);
                    });
}

StringBuilder* StringBuilderExtension::ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                                   const StringBuilder* newText) {
  const std::u16string units = UnitsOf(newText);
  return ReplaceAll(sb, oldText.View(), 0, INT64_MAX, [&units](StringBuilder& b, std::int32_t at) {
    for (std::size_t i = 0; i < units.size(); ++i)
      InsertNoGC(&b, units[i], at + static_cast<std::int32_t>(i));
    return static_cast<std::int32_t>(units.size());
  });
}

StringBuilder* StringBuilderExtension::ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                                   const Utf16Text& newText, std::int32_t start,
                                                   std::int32_t count) {
  if (count == 0) return sb;
  return ReplaceAll(sb, oldText.View(), start, std::int64_t{start} + count,
                    InsertText(newText.View()));
}

StringBuilder* StringBuilderExtension::ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                                   const StringBuilder* newText, std::int32_t start,
                                                   std::int32_t count) {
  const std::u16string units = UnitsOf(newText);
  return ReplaceNoGC(sb, oldText, Utf16Text(std::u16string_view(units)), start, count);
}

StringBuilder* StringBuilderExtension::ReplaceNoGC(StringBuilder* sb, const StringBuilder* oldText,
                                                   const Utf16Text& newText, std::int32_t start,
                                                   std::int32_t count) {
  if (!oldText) return sb;
  const std::u16string units = UnitsOf(oldText);
  return ReplaceNoGC(sb, Utf16Text(std::u16string_view(units)), newText, start, count);
}

StringBuilder* StringBuilderExtension::AppendFormatNoGC_Int(StringBuilder* sb,
                                                            const Utf16Text& format,
                                                            std::int32_t a) {
  return AppendFormatNoGC_String(sb, format, StringHelper::IntToStr(a));
}

StringBuilder* StringBuilderExtension::AppendFormatNoGC_Int_Int(StringBuilder* sb,
                                                                const Utf16Text& format,
                                                                std::int32_t a, std::int32_t b) {
  return AppendFormatNoGC_String_String(sb, format, StringHelper::IntToStr(a),
                                        StringHelper::IntToStr(b));
}

StringBuilder* StringBuilderExtension::AppendFormatNoGC_Int_String(StringBuilder* sb,
                                                                   const Utf16Text& format,
                                                                   std::int32_t a,
                                                                   const Utf16Text& b) {
  const std::string first = StringHelper::IntToStr(a);
  return AppendFormatNoGC_String_String(sb, format, first, b);
}

StringBuilder* StringBuilderExtension::AppendFormatNoGC_String(StringBuilder* sb,
                                                               const Utf16Text& format,
                                                               const Utf16Text& a) {
  Required(sb);
  ClearAndAppend(*sb, format.View());
  return ReplaceNoGC(sb, u"{0}", a);
}

StringBuilder* StringBuilderExtension::AppendFormatNoGC_String_Int(StringBuilder* sb,
                                                                   const Utf16Text& format,
                                                                   const Utf16Text& a,
                                                                   std::int32_t b) {
  return AppendFormatNoGC_String_String(sb, format, a, StringHelper::IntToStr(b));
}

StringBuilder* StringBuilderExtension::AppendFormatNoGC_String_String(StringBuilder* sb,
                                                                      const Utf16Text& format,
                                                                      const Utf16Text& a,
                                                                      const Utf16Text& b) {
  AppendFormatNoGC_String(sb, format, a);
  return ReplaceNoGC(sb, u"{1}", b);
}

StringBuilder* StringBuilderExtension::AppendFormatNoGC(StringBuilder* sb, const Utf16Text& format,
                                                        std::span<const FormatParam> args) {
  Required(sb);
  ClearAndAppend(*sb, format.View());
  if (args.empty()) return sb;
  auto& buffer = Mine().s_StringParamBuffer;
  for (auto& entry : buffer) entry.reset();
  const std::size_t n = std::min(args.size(), kMaxFormatParams);
  for (std::size_t i = 0; i < n; ++i)
    if (!args[i].IsNone()) buffer[i] = args[i].Text();
  for (std::size_t i = 0; i < n; ++i) {
    if (!buffer[i]) continue;
    const std::u16string text = std::move(*buffer[i]);
    buffer[i].reset();
    ReplaceNoGC(sb, Placeholder(i), text);
  }
  return sb;
}

StringBuilder* StringBuilderExtension::AppendFormatNoGCStringSlice(
    StringBuilder* sb, const Utf16Text& format, const std::vector<StringSlice>& slices) {
  Required(sb);
  ClearAndAppend(*sb, format.View());
  for (std::size_t i = 0; i < slices.size(); ++i) ReplaceNoGC(sb, Placeholder(i), slices[i]);
  return sb;
}

StringBuilder* StringBuilderExtension::AppendFormat3StringSlice(StringBuilder* sb,
                                                                const Utf16Text& format,
                                                                const StringSlice& a,
                                                                const StringSlice& b,
                                                                const StringSlice& c) {
  Required(sb);
  auto scratch = StringHelper::PoolNew(format);
  ReplaceNoGC(scratch.get(), u"{0}", a);
  ReplaceNoGC(scratch.get(), u"{1}", b);
  ReplaceNoGC(scratch.get(), u"{2}", c);
  sb->Append(scratch->View());
  StringHelper::PoolDel(scratch);
  return sb;
}

std::size_t StringBuilderExtension::BufferCharArrayLength() {
  return Mine().bufferCharArray.size();
}
