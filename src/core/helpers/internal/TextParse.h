// The managed runtime's standard parses of text into the base kinds, as
// ObjectConverter needs them (invariant culture): surrounding white space
// allowed, a leading sign, decimal digits; floats also take a decimal
// point, thousands separators in the integer part, an exponent and the
// names Infinity and NaN; dates take the invariant forms
// "MM/dd/yyyy[ HH:mm[:ss[.fffffff]]]" and "yyyy-MM-dd[ |T]HH:mm[:ss[.f..]]"
// (also with "/"). Nothing throws: a false result means the text is not
// of that kind or out of its range. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/runtime/DateTime.h"

namespace Net::detail {

bool TryParseBool(std::string_view text, bool& value);
// An integer that fits [min, max].
bool TryParseInteger(std::string_view text, std::int64_t min, std::int64_t max,
                     std::int64_t& value);
bool TryParseUInt64(std::string_view text, std::uint64_t& value);
bool TryParseDouble(std::string_view text, double& value);
bool TryParseSingle(std::string_view text, float& value);
// Exactly one UTF-16 unit.
bool TryParseChar16(std::string_view text, char16_t& value);
bool TryParseDateTime(std::string_view text, Rt::DateTime& value);

}  // namespace Net::detail
