// The composite formatter behind every quoted text of the system.
//
// Format("{0}:{1,5}", a, b) fills a format string the way the managed runtime
// does: {index[,alignment][:format]}, "{{" and "}}" for braces, bool as
// True/False, floats in their shortest round-trip form, standard numeric
// formats (D, F, N, E, X, G, R, P) and simple custom ones ("0.00", "#.##").
// Format throws FormatException on a malformed string or a missing argument;
// FormatNoThrow never throws and is what log paths use.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Net::Rt {

// One argument of a composite format: a number of a known width, text, or a
// described value that formats itself. Holds references only: it lives for
// the duration of one Format call.
class FormatArg {
 public:
  enum class Kind { Null, Bool, Signed, Unsigned, Single, Double, Char16, Text, Text16, Custom };

  FormatArg() = default;
  FormatArg(std::nullptr_t) {}
  FormatArg(bool v) : kind_(Kind::Bool), u_(v) {}
  FormatArg(char v) : kind_(Kind::Char16), u_(static_cast<unsigned char>(v)) {}
  FormatArg(char16_t v) : kind_(Kind::Char16), u_(v) {}
  template <std::signed_integral T>
  requires(!std::same_as<T, char>) FormatArg(T v)
      : kind_(Kind::Signed), i_(v), bits_(sizeof(T) * 8) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char32_t>) FormatArg(T v)
      : kind_(Kind::Unsigned), u_(v), bits_(sizeof(T) * 8) {}
  FormatArg(float v) : kind_(Kind::Single), d_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(const char* v) : kind_(v ? Kind::Text : Kind::Null), text_(v ? v : "") {}
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
  // UTF-16 text is written out as UTF-8.
  FormatArg(const char16_t* v) : kind_(v ? Kind::Text16 : Kind::Null), text16_(v ? v : u"") {}
  FormatArg(std::u16string_view v) : kind_(Kind::Text16), text16_(v) {}
  FormatArg(const std::u16string& v) : kind_(Kind::Text16), text16_(v) {}
  // Any other pointer would silently format as a bool.
  template <typename T>
  FormatArg(T*) = delete;

  // Any type with `std::string ToString(std::string_view format) const` or
  // `std::string ToString() const` formats itself.
  template <typename T>
  requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
           (
               requires(const T& t, std::string_view f) {
                 { t.ToString(f) } -> std::convertible_to<std::string>;
               } ||
               requires(const T& t) {
                 { t.ToString() } -> std::convertible_to<std::string>;
               })) FormatArg(const T& v)
      : kind_(Kind::Custom), object_(&v), custom_(&CallToString<T>) {}

  Kind kind() const { return kind_; }
  // Text of this argument under a format specifier (empty: the default form).
  std::string Render(std::string_view format) const;
  // The same text appended to out.
  void AppendTo(std::string& out, std::string_view format) const;

 private:
  template <typename T>
  static std::string CallToString(const void* p, std::string_view f) {
    const T& t = *static_cast<const T*>(p);
    // No format given: the type's own default text.
    if constexpr (requires { t.ToString(); }) {
      if (f.empty()) return t.ToString();
    }
    if constexpr (requires { t.ToString(f); })
      return t.ToString(f);
    else
      return t.ToString();
  }

  Kind kind_ = Kind::Null;
  std::int64_t i_ = 0;
  std::uint64_t u_ = 0;
  double d_ = 0;
  int bits_ = 64;
  std::string_view text_;
  std::u16string_view text16_;
  const void* object_ = nullptr;
  std::string (*custom_)(const void*, std::string_view) = nullptr;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);
std::string FormatArgsNoThrow(std::string_view format, std::span<const FormatArg> args) noexcept;

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Never throws: a malformed format or a missing argument yields the format
// text itself, so a log call can never fail because of its message.
template <typename... Args>
std::string FormatNoThrow(std::string_view format, const Args&... args) noexcept {
  try {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatArgsNoThrow(format, std::span<const FormatArg>(list, sizeof...(Args)));
  } catch (...) {
    return std::string(format);
  }
}

// Default text of single values, shared with the types' own ToString forms.
std::string ToText(double value);  // shortest round-trip, "1E+15", "NaN", "-Infinity"
std::string ToText(float value);   // shortest round-trip as a single
std::string FormatFixed(double value, int decimals);  // "F<n>": half away from zero

}  // namespace Net::Rt
