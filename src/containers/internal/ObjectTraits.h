// How the containers see an element as the managed runtime would: whether
// it is null, its own hash code and equality, and its text form.
//
// - Null exists only for pointer-like types (raw pointers, shared_ptr,
//   weak handles with IsNull()), optionals and boxed values. Text is never
//   null here: an empty std::string is an ordinary key.
// - A type's own hash: the managed runtime's value for the base types
//   (an int32 is its value, a uint32 its bit pattern read as int32), the
//   type's `GetHashCode() const` when it has one, identity for pointers to
//   types without one, else std::hash folded to 32 bits.
// - Equality: operator== for values; for pointers, the pointee's
//   `Equals(const T&) const` when it has one, else identity.
// Stateless: any thread.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/runtime/CppTypeName.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::System::detail {

template <typename T>
struct PointerLike : std::false_type {};
template <typename T>
struct PointerLike<T*> : std::true_type {
  using Pointee = T;
};
template <typename T>
struct PointerLike<std::shared_ptr<T>> : std::true_type {
  using Pointee = T;
};
template <typename T>
struct PointerLike<std::unique_ptr<T>> : std::true_type {
  using Pointee = T;
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
concept HasIsNull = requires(const T& t) {
  { t.IsNull() } -> std::convertible_to<bool>;
};

template <typename T>
concept HasOwnHash = requires(const T& t) {
  { t.GetHashCode() } -> std::convertible_to<std::int32_t>;
};

template <typename T>
concept HasOwnEquals = requires(const T& a, const T& b) {
  { a.Equals(b) } -> std::convertible_to<bool>;
};

template <typename T>
concept HasEqualityOperator = requires(const T& a, const T& b) {
  { a == b } -> std::convertible_to<bool>;
};

template <typename T>
concept HasStdHash = requires(const T& t) {
  { std::hash<T>{}(t) } -> std::convertible_to<std::size_t>;
};

// Whether a value of T can be null at all (a managed reference type).
template <typename T>
inline constexpr bool AdmitsNull =
    PointerLike<T>::value || IsOptional<T>::value || HasIsNull<T> || std::is_null_pointer_v<T>;

template <typename T>
bool IsNull(const T& value) noexcept {
  if constexpr (PointerLike<T>::value || std::is_null_pointer_v<T>)
    return value == nullptr;
  else if constexpr (IsOptional<T>::value)
    return !value.has_value();
  else if constexpr (HasIsNull<T>)
    return value.IsNull();
  else
    return false;
}

inline std::int32_t FoldHash(std::size_t h) noexcept {
  const std::uint64_t v = h;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v ^ (v >> 32)));
}

inline std::int32_t HashOf64(std::uint64_t v) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) ^
                                   static_cast<std::uint32_t>(v >> 32));
}

// The key's own hash code, as the managed runtime computes it.
template <typename T>
std::int32_t OwnHashCode(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_enum_v<T>) {
    return OwnHashCode(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, char16_t>) {
    const std::uint32_t v = value;
    return static_cast<std::int32_t>(v | (v << 16));
  } else if constexpr (std::is_same_v<T, signed char> || std::is_same_v<T, char>) {
    const std::uint32_t v =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(value)));
    return static_cast<std::int32_t>(v ^ (v << 8));
  } else if constexpr (std::is_same_v<T, std::int16_t>) {
    const std::uint32_t v = static_cast<std::uint16_t>(value);
    return static_cast<std::int32_t>(v | (v << 16));
  } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
    // int32 is its value; uint8, uint16 their value; uint32 its bit pattern.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return HashOf64(static_cast<std::uint64_t>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    if (value == 0.0f) return 0;  // +0 and -0 are equal
    return std::bit_cast<std::int32_t>(value);
  } else if constexpr (std::is_same_v<T, double>) {
    if (value == 0.0) return 0;
    return HashOf64(std::bit_cast<std::uint64_t>(value));
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    return FoldHash(std::hash<std::string_view>{}(std::string_view(value)));
  } else if constexpr (PointerLike<T>::value) {
    using P = typename PointerLike<T>::Pointee;
    if (value == nullptr) return 0;
    if constexpr (HasOwnHash<P>)
      return static_cast<std::int32_t>(value->GetHashCode());
    else
      return FoldHash(std::hash<const void*>{}(static_cast<const void*>(&*value)));
  } else if constexpr (HasOwnHash<T>) {
    return static_cast<std::int32_t>(value.GetHashCode());
  } else if constexpr (IsOptional<T>::value) {
    return value ? OwnHashCode(*value) : 0;
  } else {
    static_assert(HasStdHash<T>, "element type has no hash code: give it GetHashCode()");
    return FoldHash(std::hash<T>{}(value));
  }
}

// The type's own equality, as the managed runtime's default comparer sees it.
template <typename T>
bool OwnEquals(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    // The managed Equals holds NaN equal to itself, unlike ==.
    return a == b || (a != a && b != b);
  } else if constexpr (PointerLike<T>::value) {
    using P = typename PointerLike<T>::Pointee;
    if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
    if constexpr (HasOwnEquals<P>)
      return a->Equals(*b);
    else
      return &*a == &*b;
  } else if constexpr (HasEqualityOperator<T>) {
    return a == b;
  } else {
    static_assert(HasOwnEquals<T>, "element type has no equality: give it operator==");
    return a.Equals(b);
  }
}

template <typename T>
concept Formattable = requires(const T& t) {
  Rt::FormatArg(t);
};

template <typename T>
concept HasToString = requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
};

// The value's text form for messages; never throws.
template <typename T>
std::string TextOf(const T& value) noexcept {
  try {
    if constexpr (Formattable<T>) {
      return Rt::FormatNoThrow("{0}", value);
    } else if constexpr (PointerLike<T>::value) {
      using P = typename PointerLike<T>::Pointee;
      if (value == nullptr) return std::string();
      if constexpr (HasToString<P>) {
        return value->ToString();
      } else if constexpr (Rt::Describable<P> && std::is_same_v<T, std::shared_ptr<P>>) {
        return Rt::Object(value).ToString();  // the run-time type's full name
      } else if constexpr (std::is_polymorphic_v<P>) {
        return Rt::CppTypeName(typeid(*value));
      } else {
        return Rt::CppTypeName(typeid(P));
      }
    } else if constexpr (std::is_enum_v<T>) {
      return TextOf(static_cast<std::underlying_type_t<T>>(value));
    } else {
      return Rt::CppTypeName(typeid(T));
    }
  } catch (...) {
    return std::string();
  }
}

}  // namespace Net::System::detail
