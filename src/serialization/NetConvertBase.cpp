/*
 * Turns text into boxed values, and sets or reads single bits of mask bytes. StringToValue looks a
 * type up by its full name through ParseBase, which hands base kinds to small strict parsers and
 * engine names to the math parser; enumerations are tried last. Bad text throws, while a type that
 * is not handled or a wrong number of parts gives null. Nothing is kept between calls.
 */
#include "serialization/NetConvertBase.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf.h"

namespace Net::Serialize {
namespace {

constexpr const char* kBadText = "Input string was not in a correct format.";

std::string_view Trim(std::string_view s) {
  const char* spaces = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(spaces) - first + 1);
}

template <typename T>
T ParseInteger(std::string_view text) {
  // from_chars takes no leading plus sign, so one is removed first, and it takes a minus only for
  // signed types. For a byte, "300" throws OverflowException, while "-1" and "12x" throw
  // FormatException. The range is tested first, so digits out of range followed by other text
  // count as overflow.
  std::string_view s = Trim(text);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec == std::errc::result_out_of_range)
    throw Rt::OverflowException("Value was either too large or too small for the type.");
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw Rt::FormatException(kBadText);
  return value;
}

double ParseReal(std::string_view text) {
  const std::string s(Trim(text));
  if (s == "Infinity" || s == "∞") return HUGE_VAL;
  if (s == "-Infinity" || s == "-∞") return -HUGE_VAL;
  if (s == "NaN") return NAN;
  // Only the invariant decimal forms; strtod would also take hex and "inf".
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      throw Rt::FormatException(kBadText);
  if (s.empty()) throw Rt::FormatException(kBadText);
  char* end = nullptr;
  errno = 0;
  // strtod stops at the first character it cannot use, so "1-2", which passes the character test,
  // is caught by the end check. A number too large for a double comes back as infinity, not as an
  // exception.
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) throw Rt::FormatException(kBadText);
  return v;
}

float ParseSingle(std::string_view text) { return static_cast<float>(ParseReal(text)); }

bool ParseBoolean(std::string_view text) {
  std::string s(Trim(text));
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "true") return true;
  if (s == "false") return false;
  throw Rt::FormatException("String '" + std::string(text) +
                            "' was not recognized as a valid Boolean.");
}

char16_t ParseChar(std::string_view text) {
  // The text is not trimmed, so a single blank is a valid character. The length is counted in
  // UTF-16 units, so a character outside the basic plane makes two and is refused.
  const std::u16string wide = Rt::Utf8ToUtf16(text);
  if (wide.size() != 1) throw Rt::FormatException("String must be exactly one character long.");
  return wide[0];
}

Rt::Object ParseBase(std::string_view name, std::string_view text, bool& handled) {
  // handled tells a name that was recognised but gave null from a name that is not known;
  // StringToValue goes on to enumerations only for the second.
  handled = true;
  if (name == "System.Boolean") return ParseBoolean(text);
  if (name == "System.Byte") return ParseInteger<std::uint8_t>(text);
  if (name == "System.SByte") return ParseInteger<std::int8_t>(text);
  if (name == "System.Char") return ParseChar(text);
  if (name == "System.Int16") return ParseInteger<std::int16_t>(text);
  if (name == "System.UInt16") return ParseInteger<std::uint16_t>(text);
  if (name == "System.Int32") return ParseInteger<std::int32_t>(text);
  if (name == "System.UInt32") return ParseInteger<std::uint32_t>(text);
  if (name == "System.Int64") return ParseInteger<std::int64_t>(text);
  if (name == "System.UInt64") return ParseInteger<std::uint64_t>(text);
  if (name == "System.Single") return ParseSingle(text);
  if (name == "System.Double") return ParseReal(text);
  if (name == "System.String") return std::string(text);
  if (name.starts_with("VentorEngine."))
    return NetConvertBase::To_Vector234_Rect_Quaternion_Color(name, text);
  handled = false;
  return {};
}

std::vector<std::string> Parts(std::string_view text) {
  std::string_view s = Trim(text);
  while (!s.empty() && s.front() == '(') s.remove_prefix(1);
  while (!s.empty() && s.back() == ')') s.remove_suffix(1);
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The loop runs one step past the end so that the last part is added as well. "(1, 2, 3)" gives
  // "1", " 2" and " 3"; the blanks are left for the number parsers to trim.
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ',') {
      parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string Without(std::string text, std::string_view prefix) {
  const auto at = text.find(prefix);
  if (at != std::string::npos) text.erase(at, prefix.size());
  return text;
}

}  // namespace

void NetConvertBase::SetBit(std::uint8_t& data, int index, bool flag) {
  if (index < 1 || index > 8) return;
  const auto bit = static_cast<std::uint8_t>(1u << (index - 1));
  data = flag ? static_cast<std::uint8_t>(data | bit) : static_cast<std::uint8_t>(data & ~bit);
}

bool NetConvertBase::GetBit(std::uint8_t data, int index) {
  if (index < 1 || index > 8) return index == 0;
  return (data >> (index - 1)) & 1;
}

// count is the index to stop before, not a number of bits. With data 0b00010100, index 3, count 6
// and bitPos 1, indexes 3, 4 and 5 hold 1, 0 and 1, and the result is 0b101.
std::uint8_t NetConvertBase::GetBitArray(std::uint8_t data, int index, int count, int bitPos) {
  std::uint8_t result = 0;
  for (int i = index; i < count; ++i, ++bitPos) SetBit(result, bitPos, GetBit(data, i));
  return result;
}

// Clear bits are copied as well as set ones: data 0xFF with value 0, bitPos 1, index 1 and count 3
// becomes 0xFC. Bits outside the target range keep their values.
void NetConvertBase::SetBitArray(std::uint8_t& data, int bitPos, std::uint8_t value, int index,
                                 int count) {
  for (int i = index; i < count; ++i, ++bitPos) SetBit(data, bitPos, GetBit(value, i));
}

Rt::Object NetConvertBase::StringToValue(const Rt::Type* type, std::string_view text) {
  if (type == nullptr) return {};
  bool handled = false;
  Rt::Object value = ParseBase(type->FullName(), text, handled);
  if (handled) return value;
  if (!type->IsEnum()) return {};
  const std::string_view s = Trim(text);
  // Names are compared exactly, case included. Text that is no name has to be a number, or
  // ParseInteger throws.
  for (const auto& [name, number] : type->EnumValues())
    if (name == s) return type->EnumFromInt64(number);
  return type->EnumFromInt64(ParseInteger<std::int64_t>(s));
}

Rt::Object NetConvertBase::StringToValue(std::string_view typeName, std::string_view text) {
  bool handled = false;
  return ParseBase(typeName, text, handled);
}

Rt::Object NetConvertBase::To_Vector234_Rect_Quaternion_Color(std::string_view typeName,
                                                              std::string_view text) {
  const std::vector<std::string> p = Parts(text);
  // f indexes without a check, so each use stands behind a test of the number of parts.
  auto f = [&](std::size_t i) { return ParseSingle(p[i]); };
  if (typeName == "VentorEngine.Vector2" && p.size() == 2) return VentorEngine::Vector2(f(0), f(1));
  if (typeName == "VentorEngine.Vector3" && p.size() == 3)
    return VentorEngine::Vector3(f(0), f(1), f(2));
  if (typeName == "VentorEngine.Vector4" && p.size() == 4)
    return VentorEngine::Vector4(f(0), f(1), f(2), f(3));
  if (typeName == "VentorEngine.Quaternion" && p.size() == 4)
    return VentorEngine::Quaternion(f(0), f(1), f(2), f(3));
  if (p.size() != 4) return {};
  if (typeName == "VentorEngine.Rect")
    return VentorEngine::Rect(ParseSingle(Without(p[0], "x:")), ParseSingle(Without(p[1], "y:")),
                              ParseSingle(Without(p[2], "width:")),
                              ParseSingle(Without(p[3], "height:")));
  // Parts strips brackets only at the very ends, so for "RGBA(1, 0, 0, 1)" the first part is still
  // "RGBA(1" and needs the prefix taken off. Color32 reads whole bytes, so 256 throws
  // OverflowException.
  if (typeName == "VentorEngine.Color")
    return VentorEngine::Color(ParseSingle(Without(p[0], "RGBA(")), f(1), f(2), f(3));
  if (typeName == "VentorEngine.Color32")
    return VentorEngine::Color32(ParseInteger<std::uint8_t>(Without(p[0], "RGBA(")),
                                 ParseInteger<std::uint8_t>(p[1]), ParseInteger<std::uint8_t>(p[2]),
                                 ParseInteger<std::uint8_t>(p[3]));
  return {};
}

// This name and the three below are interchangeable: each passes typeName on, and that alone
// decides what is parsed.
Rt::Object NetConvertBase::ToVector2_3_4(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}
Rt::Object NetConvertBase::ToRect(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}
Rt::Object NetConvertBase::ToColor(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}
Rt::Object NetConvertBase::ToQuaternion(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}

}  // namespace Net::Serialize
