// Conversions of any value to a base kind through its text: the value's
// text form, parsed the way the managed runtime's standard parse does
// (invariant culture). A text that does not parse gives 0 (the zero date),
// never a failure; a null value fails with NullReferenceException.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Object.h"

namespace Net {

class ObjectConverter {
 public:
  // "True"/"False" in any case; otherwise true unless the text is "0".
  static bool AsBool(const Rt::Object& self);
  static std::uint8_t AsByte(const Rt::Object& self);
  static std::int8_t AsSbyte(const Rt::Object& self);
  static std::int16_t AsShort(const Rt::Object& self);
  static std::uint16_t AsUshort(const Rt::Object& self);
  // The text's one UTF-16 unit.
  static char16_t AsChar(const Rt::Object& self);
  static std::int32_t AsInt(const Rt::Object& self);
  static std::uint32_t AsUint(const Rt::Object& self);
  static float AsFloat(const Rt::Object& self);
  static std::int64_t AsLong(const Rt::Object& self);
  static std::uint64_t AsUlong(const Rt::Object& self);
  static double AsDouble(const Rt::Object& self);
  static Rt::Decimal AsDecimal(const Rt::Object& self);
  static Rt::DateTime AsDateTime(const Rt::Object& self);
  static std::string AsString(const Rt::Object& self);
};

}  // namespace Net
