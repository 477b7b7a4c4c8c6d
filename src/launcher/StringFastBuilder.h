// A character-buffer builder for per-frame text: numbers are written
// without temporary strings, and ToString hands out one cached string until
// the text changes. Set(std::string) keeps the given string itself as the
// cache, so reading it back makes no copy. IsModified tells callers whether
// a watched value changed, so they rebuild only then.
//
// Positions count UTF-16 code units; ToString gives UTF-8. One thread at a
// time.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "launcher/Utf16Text.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Object.h"

class StringFastBuilder {
 public:
  // Throws ArgumentOutOfRangeException for a negative initialCapacity.
  explicit StringFastBuilder(std::int32_t initialCapacity = 32);

  // No character written, whether or not the text was generated.
  bool IsEmpty() const { return m_bufferPos == 0; }
  const std::string& ToString();
  // The written characters.
  std::u16string_view Chars() const {
    return {m_buffer.data(), static_cast<std::size_t>(m_bufferPos)};
  }

  // False when equal to the stored value; otherwise stores it, true.
  bool IsModified(std::int32_t value);
  bool IsModified(const Net::Rt::Object& value);

  // Clears, appends the text and keeps this very string as the cached text.
  StringFastBuilder& Set(std::string text);
  StringFastBuilder& Set(const char* text) { return Set(std::string(text ? text : "")); }
  StringFastBuilder& Set(std::string_view text) { return Set(std::string(text)); }
  // Clears, then appends the text form of each value in order.
  StringFastBuilder& Set(std::span<const Net::Rt::FormatArg> values);
  StringFastBuilder& Set(std::initializer_list<Net::Rt::FormatArg> values) {
    return Set(std::span<const Net::Rt::FormatArg>(values.begin(), values.size()));
  }
  template <typename A, typename B, typename... Rest>
  requires(sizeof...(Rest) <= 2) StringFastBuilder& Set(const A& a, const B& b,
                                                        const Rest&... rest) {
    const Net::Rt::FormatArg values[] = {Net::Rt::FormatArg(a), Net::Rt::FormatArg(b),
                                         Net::Rt::FormatArg(rest)...};
    return Set(std::span<const Net::Rt::FormatArg>(values));
  }
  // The text form of one value (other than text, which has its own Set).
  template <typename T>
  requires(!std::is_convertible_v<const T&, std::string_view> &&
           std::constructible_from<Net::Rt::FormatArg, const T&>)
      StringFastBuilder& Set(const T& value) {
    Clear();
    return AppendText(Net::Rt::FormatArg(value));
  }

  StringFastBuilder& Clear();
  StringFastBuilder& Append(const Utf16Text& text);
  StringFastBuilder& Append(std::uint64_t value);
  StringFastBuilder& Append(std::int32_t value);
  // At least seven significant digits, no exponent (see StringFastBuilder.cpp);
  // NaN and the infinities as "NaN", "Infinity" and "-Infinity".
  StringFastBuilder& Append(float value);
  // Any other value: its text form.
  template <typename T>
  requires(!std::is_convertible_v<const T&, std::string_view> &&
           !std::is_convertible_v<const T&, std::u16string_view> &&
           !std::same_as<T, std::int32_t> && !std::same_as<T, std::uint64_t> &&
           !std::same_as<T, float> && std::constructible_from<Net::Rt::FormatArg, const T&>)
      StringFastBuilder& Append(const T& value) {
    return AppendText(Net::Rt::FormatArg(value));
  }
  // Grows the buffer, if needed, to hold `charsToAdd` more characters: the
  // new capacity is max(capacity + charsToAdd, 2 * capacity).
  void ReallocateIFN(std::int32_t charsToAdd);
  // Every occurrence of oldText within the written text, left to right,
  // becomes newText; an empty oldText replaces nothing.
  StringFastBuilder& Replace(const Utf16Text& oldText, const Utf16Text& newText);

  std::int32_t Capacity() const { return m_charsCapacity; }

 private:
  StringFastBuilder& AppendText(const Net::Rt::FormatArg& value);
  StringFastBuilder& AppendUnits(std::u16string_view units);
  void Put(char16_t c) { m_buffer[static_cast<std::size_t>(m_bufferPos++)] = c; }
  void Changed() { m_isStringGenerated = false; }

  std::string m_stringGenerated;
  bool m_isStringGenerated = true;
  std::vector<char16_t> m_buffer;
  std::int32_t m_bufferPos = 0;
  std::int32_t m_charsCapacity = 0;
  std::vector<char16_t> m_replacement;
  Net::Rt::Object m_valueControl;
  std::int32_t m_valueControlInt = INT32_MIN;
};
