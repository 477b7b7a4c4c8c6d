// Small text and character-list routines of the framework. Positions and
// characters are UTF-16 units, as the managed text counts them. Thread safe.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/List.h"

namespace Net::Helper {

class StringHelper {
 public:
  static int FindHitCount(std::string_view text, char16_t value);
  // Cuts text at the occurrence of value numbered hitCount (from zero),
  // dropping it and what follows; fewer occurrences leave text unchanged.
  static void RemoveHit(std::string& text, char16_t value, int hitCount);
  // Cuts value to length characters, then doubles every backslash and puts
  // one before every single quote.
  static void CheckSqlString(std::string& value, int length);
  static int IndexOf(const Rt::List<char16_t>& chars, std::string_view text);
  static void Remove(Rt::List<char16_t>& chars, int index, int count);
  static std::string ToString(const Rt::List<char16_t>& chars);
  static Rt::List<char16_t> Substring(const Rt::List<char16_t>& chars, int index, int count);
};

}  // namespace Net::Helper
