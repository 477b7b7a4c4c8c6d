// A value view on part of a string or of a string builder: positions into
// the underlying text, never a copy of it. Search, split and number parsing
// work on the view; a part of a split views the same text.
//
// A slice over a string shares that string (held by a shared pointer, so
// copies and parts keep it alive); a slice over a builder points at the
// builder, which must outlive it, and does not follow the builder's later
// changes. Positions are not checked against the text when the slice is
// made: reading outside the text throws IndexOutOfRangeException.
// Positions count UTF-16 code units. A slice is a value; the slice-list pool
// is per thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/StringBuilder.h"
#include "launcher/Utf16Text.h"

class StringSlice {
 public:
  using SliceList = std::vector<StringSlice>;

  // An empty slice over the empty string.
  StringSlice() = default;
  explicit StringSlice(const Utf16Text& text);
  StringSlice(const Utf16Text& text, std::int32_t start, std::int32_t end);
  explicit StringSlice(std::shared_ptr<const std::u16string> text);
  StringSlice(std::shared_ptr<const std::u16string> text, std::int32_t start, std::int32_t end);
  // The builder's text as it is now (its length at this moment).
  explicit StringSlice(const StringBuilder& sb);
  StringSlice(const StringBuilder& sb, std::int32_t start, std::int32_t end);

  // _end - _start, fixed when the slice is made.
  std::int32_t Length = 0;

  bool HasValue() const { return Length > 0; }
  // The character at _start + i of the underlying text.
  char16_t operator[](std::int32_t i) const;

  // From _start + start, `length` characters (not limited to this slice).
  StringSlice Substring(std::int32_t start, std::int32_t length) const;
  StringSlice Substring(std::int32_t start) const;

  // First position, counted from the slice's start, where the text occurs
  // within the slice; -1 when none.
  std::int32_t IndexOf(const Utf16Text& text) const;
  std::int32_t IndexOf(const StringSlice& text) const;
  std::int32_t IndexOf(char16_t c) const;
  // The same search for a character, as a position in the underlying text.
  std::int32_t IndexOf2(char16_t c) const;
  std::int32_t IndexOfAny(std::u16string_view chars) const;
  // Whether the text's characters are those of the underlying text from
  // `position` (an underlying position) on.
  bool OccursAt(const Utf16Text& text, std::int32_t position) const;
  bool OccursAt(const StringSlice& text, std::int32_t position) const;
  bool StartsWith(const Utf16Text& text) const;
  bool StartsWith(const StringSlice& text) const;
  // From the first character that is not white space; a slice of white space
  // only gives an empty slice over the empty string.
  StringSlice TrimStart() const;

  // The parts between separators (an empty part too); a separator at the
  // end gives no empty last part. Split stops after max - 1 parts whatever
  // max is (so max <= 2 stops after the first part) and the rest is the last
  // part; SplitPoolList stops so only when max > 0, into a pooled list.
  SliceList Split(char16_t separator, std::int32_t max = 100) const;
  std::unique_ptr<SliceList> SplitPoolList(char16_t separator, std::int32_t max = 100) const;
  // The oldest pooled list, or a new one.
  static std::unique_ptr<SliceList> PoolSliceList();
  // Empties the list and pools it while the pool holds at most 9; the
  // caller's pointer becomes null in any case.
  static void DelSliceList(std::unique_ptr<SliceList>& list);

  bool Equals(const StringSlice& other) const;
  bool Equals(const Utf16Text& text) const;
  // A null object equals an empty slice.
  bool Equals(std::nullptr_t) const { return Length == 0; }
  // h := (h + c) * 31 over the characters, wrapping in 32 bits.
  std::int32_t GetHashCode() const;
  std::string ToString() const;
  std::u16string ToU16String() const;
  // The difference of the first differing characters (a's minus b's), else
  // -1, 0 or 1 by length.
  static std::int32_t Compare(const StringSlice& a, const StringSlice& b);

  // The digits before the first "." (read backwards up to the first
  // non-digit, which negates when it is "-"); 0 when the character before
  // the point is not a digit. OverflowException past the type's range.
  std::int32_t ToInt32() const;
  std::int64_t ToInt64() const;
  // 0 for a negative number.
  std::uint64_t ToUInt64() const;
  // The same whole part plus the digits after the point.
  double ToDouble() const;

 private:
  // Character at an underlying position; IndexOutOfRangeException outside.
  char16_t At(std::int64_t position) const;
  StringSlice Part(std::int64_t start, std::int64_t end) const;
  bool OccursAtUnits(std::u16string_view text, std::int64_t position) const;
  std::int32_t IndexOfUnits(std::u16string_view text) const;
  // Where the digits before `point` begin, and whether a "-" precedes them.
  struct Whole {
    std::int64_t from;
    bool negative;
  };
  Whole ScanWhole(std::int64_t point) const;
  // The digits from..point as a number; OverflowException above `limit`.
  std::uint64_t Magnitude(std::int64_t from, std::int64_t point, std::uint64_t limit) const;
  std::int64_t PointPosition() const;
  template <typename Sink>
  void SplitInto(char16_t separator, std::int32_t max, bool limitAlways, Sink& out) const;

  const StringBuilder* _sb = nullptr;
  std::shared_ptr<const std::u16string> _str;
  std::int32_t _start = 0;
  std::int32_t _end = 0;
};
