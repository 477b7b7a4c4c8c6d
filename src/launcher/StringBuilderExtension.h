// Operations on StringBuilder that avoid temporary strings: inserts move the
// builder's tail through one shared character buffer (it starts at 256
// characters and doubles up to MaxBufferCharLen, beyond only as far as one
// insert needs), searches and replacements work in place, and formatting
// replaces "{0}", "{1}", ... placeholders inside the builder.
//
// Every operation takes the target builder first and returns it (or a
// position). Operations documented to do nothing for a null builder accept
// one; the searches throw NullReferenceException for it. Positions count
// UTF-16 code units. The shared buffer is per thread; these are meant for
// the engine's main thread and are not re-entrant.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "launcher/StringBuilder.h"
#include "launcher/StringSlice.h"
#include "launcher/Utf16Text.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Object.h"

class StringBuilderExtension {
 public:
  static constexpr std::int32_t MaxBufferCharLen = 1024;
  // Arguments of AppendFormatNoGC beyond this many are ignored.
  static constexpr std::size_t kMaxFormatParams = 20;

  // One argument of AppendFormatNoGC: none (its placeholder stays), a
  // 32-bit integer, a 64-bit unsigned integer, a 32-bit or 64-bit float, or
  // the text form of anything else.
  class FormatParam {
   public:
    FormatParam(std::nullptr_t) {}
    FormatParam(std::int32_t v) : kind_(Kind::Int), int_(v) {}
    FormatParam(std::uint64_t v) : kind_(Kind::ULong), ulong_(v) {}
    FormatParam(float v) : kind_(Kind::Float), float_(v) {}
    FormatParam(double v) : kind_(Kind::Double), double_(v) {}
    FormatParam(const char* text);
    // A null object is none; boxed numbers of the four kinds above count as
    // those kinds.
    FormatParam(const Net::Rt::Object& value);
    template <typename T>
    requires(!std::same_as<T, Net::Rt::Object> &&
             std::constructible_from<Net::Rt::FormatArg, const T&>) FormatParam(const T& value)
        : kind_(Kind::Text), text_(Net::Rt::Utf8ToUtf16(Net::Rt::FormatArg(value).Render({}))) {}

    bool IsNone() const { return kind_ == Kind::None; }
    // The argument's text: a 64-bit float truncated toward zero to a 32-bit
    // integer (NaN as 0, saturating), the numbers as StringHelper writes
    // them, text as it is.
    std::u16string Text() const;

   private:
    enum class Kind { None, Int, ULong, Float, Double, Text };
    Kind kind_ = Kind::None;
    std::int32_t int_ = 0;
    std::uint64_t ulong_ = 0;
    float float_ = 0;
    double double_ = 0;
    std::u16string text_;
  };

  // Inserts at `position`; nothing for a null builder or a position beyond
  // its length. ArgumentOutOfRangeException for a negative position.
  static StringBuilder* InsertNoGC(StringBuilder* sb, char16_t c, std::int32_t position);
  // The first `count` characters (all when negative); nothing when the text
  // is shorter than count.
  static StringBuilder* InsertNoGC(StringBuilder* sb, const Utf16Text& text, std::int32_t position,
                                   std::int32_t count = -1);
  static StringBuilder* InsertNoGC(StringBuilder* sb, const StringBuilder* other,
                                   std::int32_t position, std::int32_t count = -1);
  static StringBuilder* AppendStringBuilderNoGC(StringBuilder* sb, const StringBuilder* other);
  // Characters start..start+count-1 of `other` in front of the target's
  // text, when other holds them; nothing for a null builder or a negative
  // start; errors are swallowed.
  static StringBuilder* SubStringBuilder(StringBuilder* sb, const StringBuilder* other,
                                         std::int32_t start, std::int32_t count);

  // First position at or after `start` where the text occurs (-1 when none);
  // ignoring case compares lower-case forms. An empty text is found at
  // `start`. ArgumentOutOfRangeException for a negative start.
  static std::int32_t IndexOf(const StringBuilder* sb, const Utf16Text& text,
                              std::int32_t start = 0, bool ignoreCase = false);
  static std::int32_t IndexOf(const StringBuilder* sb, const StringBuilder* text,
                              std::int32_t start = 0, bool ignoreCase = false);
  static std::int32_t IndexOf(const StringBuilder* sb, char16_t c, std::int32_t start = 0,
                              bool ignoreCase = false);
  // -1 when none, or when the text is empty.
  static std::int32_t LastIndexOf(const StringBuilder* sb, const Utf16Text& text);
  static std::int32_t LastIndexOf(const StringBuilder* sb, char16_t c);

  // Every occurrence, left to right; the search goes on after the inserted
  // text. Nothing for an empty builder or an empty old text; an empty new
  // text removes the occurrences.
  static StringBuilder* ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                    const Utf16Text& newText);
  static StringBuilder* ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                    const StringSlice& newText);
  static StringBuilder* ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                    const StringBuilder* newText);
  // Searching from `start` and stopping at the first occurrence that ends
  // after start + count; nothing when count is 0.
  static StringBuilder* ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                    const Utf16Text& newText, std::int32_t start,
                                    std::int32_t count);
  static StringBuilder* ReplaceNoGC(StringBuilder* sb, const Utf16Text& oldText,
                                    const StringBuilder* newText, std::int32_t start,
                                    std::int32_t count);
  // Nothing when the old builder is null.
  static StringBuilder* ReplaceNoGC(StringBuilder* sb, const StringBuilder* oldText,
                                    const Utf16Text& newText, std::int32_t start,
                                    std::int32_t count);

  // Clear, append the format, replace every "{0}" by the first argument and
  // then every "{1}" by the second.
  static StringBuilder* AppendFormatNoGC_Int(StringBuilder* sb, const Utf16Text& format,
                                             std::int32_t a);
  static StringBuilder* AppendFormatNoGC_Int_Int(StringBuilder* sb, const Utf16Text& format,
                                                 std::int32_t a, std::int32_t b);
  static StringBuilder* AppendFormatNoGC_Int_String(StringBuilder* sb, const Utf16Text& format,
                                                    std::int32_t a, const Utf16Text& b);
  static StringBuilder* AppendFormatNoGC_String(StringBuilder* sb, const Utf16Text& format,
                                                const Utf16Text& a);
  static StringBuilder* AppendFormatNoGC_String_Int(StringBuilder* sb, const Utf16Text& format,
                                                    const Utf16Text& a, std::int32_t b);
  static StringBuilder* AppendFormatNoGC_String_String(StringBuilder* sb, const Utf16Text& format,
                                                       const Utf16Text& a, const Utf16Text& b);

  // Clear, append the format, then for each argument i in order replace
  // every placeholder "{i}" by its text; replacements run one after the
  // other over the whole text. "{0:f0}" and the like are not placeholders.
  static StringBuilder* AppendFormatNoGC(StringBuilder* sb, const Utf16Text& format,
                                         std::span<const FormatParam> args);
  template <typename... Args>
  requires(std::constructible_from<
           FormatParam,
           const Args&>&&...) static StringBuilder* AppendFormatNoGC(StringBuilder* sb,
                                                                     const Utf16Text& format,
                                                                     const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return AppendFormatNoGC(sb, format, std::span<const FormatParam>());
    } else {
      const FormatParam list[] = {FormatParam(args)...};
      return AppendFormatNoGC(sb, format, std::span<const FormatParam>(list));
    }
  }
  // Clear, append the format, then replace placeholder i by slice i.
  static StringBuilder* AppendFormatNoGCStringSlice(StringBuilder* sb, const Utf16Text& format,
                                                    const std::vector<StringSlice>& slices);
  // Appends (without clearing) the format with "{0}", "{1}" and "{2}"
  // replaced by the slices, built on a pooled builder.
  static StringBuilder* AppendFormat3StringSlice(StringBuilder* sb, const Utf16Text& format,
                                                 const StringSlice& a, const StringSlice& b,
                                                 const StringSlice& c);

  // Length of this thread's shared insert buffer.
  static std::size_t BufferCharArrayLength();
};
