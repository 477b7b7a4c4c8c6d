/*
 * Each conversion first turns the value into its text and then parses that text, so what a value
 * converts to depends on how it prints and not on its stored type. The signed and the smaller
 * unsigned integer kinds share one range-checked template, while the other kinds call their own
 * parser.
 */
#include "core/math/ObjectConverter.h"

#include <limits>

#include "core/helpers/internal/TextParse.h"
#include "platform/runtime/Exceptions.h"

namespace Net {
namespace {

// Checks for null before any parsing, so a null value raises here and never reaches the callers'
// fallback of 0.
std::string TextOf(const Rt::Object& self) {
  if (self.IsNull())
    throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
  return self.ToString();
}

template <typename T>
T AsInteger(const Rt::Object& self) {
  std::int64_t v = 0;
  // The limits of T go to the parse, so "300" asked for as a byte counts as not parsing and gives
  // 0 instead of wrapping to 44. The cast below relies on v lying within those limits.
  if (!detail::TryParseInteger(TextOf(self), std::numeric_limits<T>::min(),
                               std::numeric_limits<T>::max(), v))
    return 0;
  return static_cast<T>(v);
}

}  // namespace

bool ObjectConverter::AsBool(const Rt::Object& self) {
  const std::string text = TextOf(self);
  bool value;
  // value has no initial value and may be read only after a successful parse.
  if (detail::TryParseBool(text, value)) return value;
  // This is an exact text comparison: "2" and "0.0" both give true, and only "0" itself gives
  // false.
  return text != "0";
}

std::uint8_t ObjectConverter::AsByte(const Rt::Object& self) {
  return AsInteger<std::uint8_t>(self);
}
std::int8_t ObjectConverter::AsSbyte(const Rt::Object& self) {
  return AsInteger<std::int8_t>(self);
}
std::int16_t ObjectConverter::AsShort(const Rt::Object& self) {
  return AsInteger<std::int16_t>(self);
}
std::uint16_t ObjectConverter::AsUshort(const Rt::Object& self) {
  return AsInteger<std::uint16_t>(self);
}
std::int32_t ObjectConverter::AsInt(const Rt::Object& self) {
  return AsInteger<std::int32_t>(self);
}
std::uint32_t ObjectConverter::AsUint(const Rt::Object& self) {
  return AsInteger<std::uint32_t>(self);
}
std::int64_t ObjectConverter::AsLong(const Rt::Object& self) {
  return AsInteger<std::int64_t>(self);
}

std::uint64_t ObjectConverter::AsUlong(const Rt::Object& self) {
  // Parsed on its own because the template works through a signed 64-bit value, which cannot hold
  // the upper half of this range.
  std::uint64_t v = 0;
  return detail::TryParseUInt64(TextOf(self), v) ? v : 0;
}

char16_t ObjectConverter::AsChar(const Rt::Object& self) {
  char16_t c = 0;
  return detail::TryParseChar16(TextOf(self), c) ? c : u'\0';
}

float ObjectConverter::AsFloat(const Rt::Object& self) {
  float v = 0;
  return detail::TryParseSingle(TextOf(self), v) ? v : 0.0f;
}

double ObjectConverter::AsDouble(const Rt::Object& self) {
  double v = 0;
  return detail::TryParseDouble(TextOf(self), v) ? v : 0.0;
}

Rt::Decimal ObjectConverter::AsDecimal(const Rt::Object& self) {
  Rt::Decimal v{};
  return Rt::Decimal::TryParse(TextOf(self), v) ? v : Rt::Decimal{};
}

Rt::DateTime ObjectConverter::AsDateTime(const Rt::Object& self) {
  Rt::DateTime v{};
  return detail::TryParseDateTime(TextOf(self), v) ? v : Rt::DateTime{};
}

std::string ObjectConverter::AsString(const Rt::Object& self) { return TextOf(self); }

}  // namespace Net
