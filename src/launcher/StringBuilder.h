// The platform's string builder: a growable sequence of UTF-16 code units
// with append, insert, remove, clear, length, capacity and checked indexed
// access. Positions and lengths count code units; ToString gives UTF-8 (an
// unpaired surrogate becomes U+FFFD). One thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class StringBuilder {
 public:
  StringBuilder() = default;
  // Throws ArgumentOutOfRangeException for a negative capacity.
  explicit StringBuilder(std::int32_t capacity);
  explicit StringBuilder(std::u16string_view text) : chars_(text) {}
  explicit StringBuilder(std::string_view utf8);

  std::int32_t Length() const { return static_cast<std::int32_t>(chars_.size()); }
  // Cuts the text, or pads it with U+0000. Throws
  // ArgumentOutOfRangeException for a negative value.
  void Length(std::int32_t value);
  std::int32_t Capacity() const { return static_cast<std::int32_t>(chars_.capacity()); }
  void EnsureCapacity(std::int32_t capacity);

  // Throws IndexOutOfRangeException outside 0..Length()-1.
  char16_t operator[](std::int32_t index) const;
  char16_t& operator[](std::int32_t index);

  StringBuilder& Append(char16_t c);
  StringBuilder& Append(std::u16string_view text);
  StringBuilder& Append(std::string_view utf8);
  StringBuilder& Append(const char* utf8) { return Append(std::string_view(utf8 ? utf8 : "")); }
  StringBuilder& Append(const char16_t* text) {
    return Append(std::u16string_view(text ? text : u""));
  }
  // Throws ArgumentOutOfRangeException unless 0 <= index <= Length().
  StringBuilder& Insert(std::int32_t index, std::u16string_view text);
  StringBuilder& Insert(std::int32_t index, char16_t c);
  // Throws ArgumentOutOfRangeException unless the range lies in the text.
  StringBuilder& Remove(std::int32_t startIndex, std::int32_t length);
  StringBuilder& Clear();

  std::u16string_view View() const { return chars_; }
  std::string ToString() const;

 private:
  std::u16string chars_;
};
