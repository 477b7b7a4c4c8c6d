// The managed `object`: either null or a (type, value) pair.
//
// Value types (numbers, text, enumerations, structures, arrays and lists,
// which are C++ values here) are copied in; class instances are held by the
// std::shared_ptr they come in, and keep their run-time type: boxing a
// shared_ptr<Base> that points at a described Derived gives a Derived box.
// Copies of an Object share one box, as references to a managed box do, so
// a member written through one copy is seen through all.
//
//   Object o = 5;              // System.Int32
//   o.Is<int>();               // true
//   o.As<std::int64_t>();      // InvalidCastException: unboxing is exact
//   Object().As<int>();        // NullReferenceException
//   Object(hero).As<std::shared_ptr<Unit>>();   // upcast through the bases
//
// Unboxing is exact except that an enumeration and its underlying integer
// unbox as each other, as in the managed runtime.
//
// Threads: an Object is a value; copies may move between threads. The boxed
// value itself is shared by copies and needs its own synchronisation.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/runtime/Type.h"

namespace Net::Rt {

class Object;

namespace detail {

template <typename T>
struct SharedPtrOf : std::false_type {};
template <typename T>
struct SharedPtrOf<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

template <typename T>
inline constexpr bool IsSharedPtr = SharedPtrOf<std::remove_cvref_t<T>>::value;

template <typename T>
inline constexpr bool IsTextLike =
    std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*> ||
    std::is_same_v<std::remove_cvref_t<T>, std::string_view>;

[[noreturn]] void ThrowNullUnbox();
[[noreturn]] void ThrowInvalidCast(const Type* from, const Type* to);
// The box of `from` may be read as `to` (the same type, or an enumeration
// and its underlying integer).
bool UnboxCompatible(const Type* from, const Type* to);
// Registry lookup by C++ type, for the run-time type of class instances.
const Type* FindDescribed(const std::type_info& cpp);

}  // namespace detail

class Object {
 public:
  Object() = default;
  Object(std::nullptr_t) {}

  // Boxes a copy of a value.
  template <typename T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, Object> && !detail::IsSharedPtr<T> &&
           !detail::IsTextLike<T> && !std::is_null_pointer_v<std::remove_cvref_t<T>> &&
           !std::is_pointer_v<std::remove_cvref_t<T>>) Object(T&& value) {
    using V = std::remove_cvref_t<T>;
    type_ = TypeOf<V>();
    value_ = std::make_shared<V>(std::forward<T>(value));
  }

  // Text boxes as System.String.
  Object(const char* text) : Object(std::string(text ? text : "")) {}
  Object(std::string_view text) : Object(std::string(text)) {}

  // A type descriptor as a value (System.Type); null gives a null Object.
  explicit Object(const Rt::Type* type) {
    if (type == nullptr) return;
    type_ = TypeOf<const Rt::Type*>();
    value_ = std::make_shared<const Rt::Type*>(type);
  }

  // Holds a class instance; a null pointer gives a null Object.
  template <typename U>
  Object(std::shared_ptr<U> instance) {
    if (!instance) return;
    const Rt::Type* type = TypeOf<U>();
    void* address = const_cast<void*>(static_cast<const void*>(instance.get()));
    if constexpr (std::is_polymorphic_v<U>) {
      const std::type_info& dynamicType = typeid(*instance);
      if (dynamicType != typeid(U)) {
        if (const Rt::Type* derived = detail::FindDescribed(dynamicType)) {
          type = derived;
          address = const_cast<void*>(dynamic_cast<const void*>(instance.get()));
        }
      }
    }
    type_ = type;
    value_ = std::shared_ptr<void>(std::move(instance), address);
  }

  // A box made by a descriptor's factory: `value` points at an object of
  // exactly `type`.
  static Object FromBox(const Rt::Type* type, std::shared_ptr<void> value) {
    Object o;
    if (type && value) {
      o.type_ = type;
      o.value_ = std::move(value);
    }
    return o;
  }

  bool IsNull() const { return type_ == nullptr; }
  // Run-time type; null for a null Object.
  const Rt::Type* Type() const { return type_; }
  // Address of the boxed value (shared by every copy of this Object).
  void* Address() const { return value_.get(); }
  // A handle that does not keep the box alive, for holders that refer to an
  // object without owning it; `FromBox(Type(), weak.lock())` boxes it again
  // while it lives. Two handles name the same object when neither is
  // owner_before the other, even after it is gone.
  std::weak_ptr<void> Weak() const { return value_; }

  // Whether the box holds a T: exactly T for value types, T or a type
  // derived from it for classes (T given as U or std::shared_ptr<U>), any
  // non-null value for Object.
  template <typename T>
  bool Is() const {
    using V = std::remove_cvref_t<T>;
    if (type_ == nullptr) return false;
    if constexpr (std::is_same_v<V, Object>) {
      return true;
    } else if constexpr (detail::IsSharedPtr<V>) {
      return Is<typename detail::SharedPtrOf<V>::Element>();
    } else {
      const Rt::Type* want = TypeOf<V>();
      if (type_ == want) return true;
      return want->IsClass() && type_->IsSubclassOf(want);
    }
  }

  // Unboxes: a copy for a value type T; a shared pointer (null for a null
  // Object) for T = std::shared_ptr<U>; itself for Object.
  // InvalidCastException on a type mismatch, NullReferenceException when a
  // null is unboxed to a value type.
  template <typename T>
  std::remove_cvref_t<T> As() const {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, Object>) {
      return *this;
    } else if constexpr (detail::IsSharedPtr<V>) {
      using U = typename detail::SharedPtrOf<V>::Element;
      if (type_ == nullptr) return nullptr;
      void* p = type_->CastTo(value_.get(), TypeOf<U>());
      if (p == nullptr) detail::ThrowInvalidCast(type_, TypeOf<U>());
      return std::shared_ptr<U>(value_, static_cast<U*>(p));
    } else {
      if (type_ == nullptr) detail::ThrowNullUnbox();
      const Rt::Type* want = TypeOf<V>();
      if (type_ != want) {
        if constexpr (std::is_trivially_copyable_v<V>) {
          // An enumeration and its integer share one representation.
          if (detail::UnboxCompatible(type_, want)) {
            V out;
            std::memcpy(&out, value_.get(), sizeof(V));
            return out;
          }
        }
        return Ref<V>();
      }
      return *static_cast<const V*>(value_.get());
    }
  }

  // The boxed value in place, for changing it (a structure being built):
  // exactly T, or for classes T or a base of the run-time type.
  // InvalidCastException and NullReferenceException as for As.
  template <typename T>
  T& Ref() const {
    static_assert(!detail::IsSharedPtr<T> && !std::is_same_v<T, Object>);
    if (type_ == nullptr) detail::ThrowNullUnbox();
    const Rt::Type* want = TypeOf<T>();
    if (type_ == want) return *static_cast<T*>(value_.get());
    if (want->IsClass()) {
      if (void* p = type_->CastTo(value_.get(), want)) return *static_cast<T*>(p);
    }
    detail::ThrowInvalidCast(type_, want);
  }

  // The managed Equals: both null; or the same type and equal values (by the
  // type's equality: its Equals, else operator==, member-wise for structures
  // with neither, identity for classes; floats hold NaN equal to itself).
  bool Equals(const Object& other) const;
  bool operator==(const Object& other) const { return Equals(other); }
  std::int32_t GetHashCode() const;

  // Text form by type: True/False, numbers as the formatter prints them,
  // text itself, an enumeration's name (its number when unnamed), the type's
  // own ToString, else the full type name; empty for null.
  std::string ToString() const { return ToString({}); }
  std::string ToString(std::string_view format) const;

 private:
  const Rt::Type* type_ = nullptr;
  std::shared_ptr<void> value_;
};

}  // namespace Net::Rt

#include "platform/runtime/TypeBuilder.h"
