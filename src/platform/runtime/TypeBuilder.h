// How a C++ type gets its run-time descriptor.
//
// `Rt::TypeOf<T>()` returns the descriptor of T (std::shared_ptr<U> and
// cv-qualifiers describe U). It is built once, on first use, by
// `TypeDescriber<T>::Describe(TypeBuilder<T>&)`. The framework describes the
// base kinds, std::vector<E> ("E[]"), Rt::List<E>
// ("System.Collections.Generic.List`1[E]"), System.Object and System.Type.
//
// A type of the system is described next to its definition, at global
// scope (outside any namespace):
//
//   NET_TYPE(Game::Hero, "Game.Hero") {
//     b.Class()                                     // a reference type
//         .Base<Game::Unit>()
//         .Field("hp", &Game::Hero::hp)
//         .Field("cache", &Game::Hero::cache_).Mark("NonSerialized").NonPublic()
//         .Property("Level", &Game::Hero::GetLevel, &Game::Hero::SetLevel)
//         .Method("Attack", &Game::Hero::Attack).Mark("Rpc", {Rt::Object(1)});
//   }
//
// Private members are reachable when the class declares
// `NET_TYPE_FRIEND(Game::Hero);`. An enumeration is described the same way
// (its kind, code and underlying type follow from the C++ enum) and may
// name its values with `Enumerator`. A nested type simply has the nested
// name: NET_TYPE(Game::Outer::Inner, "Game.Outer+Inner"). A type name that
// holds a comma (a template) needs an alias first.
//
// Generic types of higher layers (the framework's maps and sets) specialise
// TypeDescriber for their template and build the managed name from the
// arguments with `Generic`:
//
//   template <typename K, typename V>
//   struct Net::Rt::TypeDescriber<Net::System::MyDictionary<K, V>> {
//     static void Describe(TypeBuilder<Net::System::MyDictionary<K, V>>& b) {
//       b.Generic("Net.System.MyDictionary`2", {TypeOf<K>(), TypeOf<V>()}, TypeKind::Map)
//           .Collection(/* Type::CollectionOps with Count, ForEachPair, AddPair, Create */);
//     }
//   };
//
// Described types register themselves when their NET_TYPE is linked in
// (static initialisation); that order is the registry's order and must
// never decide a wire index: wire tables register in explicit calls.
//
// Threads: TypeOf is thread safe; describing runs under the registry lock.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/runtime/Type.h"

namespace Net::Rt {

// Specialise for a type (or a template of types) to describe it; see above.
template <typename T>
struct TypeDescriber;

template <typename T>
concept Describable = requires(TypeBuilder<T>& b) {
  TypeDescriber<T>::Describe(b);
};

namespace detail {

// Boxes a member or element value as Object does.
template <typename F>
Object Box(const F& value) {
  return Object(value);
}

// Unboxes into a member or element of type F; null gives F's default.
template <typename F>
F Unbox(const Object& value) {
  if constexpr (std::is_same_v<F, Object> || IsSharedPtr<F>) {
    return value.As<F>();
  } else {
    if (value.IsNull()) return F{};
    return value.As<F>();
  }
}

// "Def`N[Arg1,Arg2]": the managed name of a generic instance.
std::string GenericName(std::string_view definition, std::span<const Type* const> arguments);
// The registry's descriptor of a generic definition ("...List`1").
const Type* GenericDefinition(std::string_view name, int arity);

// Default hooks shared by the typed builders.
bool MemberwiseEquals(const Type& type, const void* a, const void* b);
std::int32_t MemberwiseHash(const Type& type, const void* value, bool byContent);
std::string EnumText(const Type& type, std::int64_t value);
std::int32_t FoldHash(std::uint64_t value);
[[noreturn]] void ThrowMisuse(std::string_view message);

template <typename T>
struct SequenceOf : std::false_type {};
template <typename E>
struct SequenceOf<std::vector<E>> : std::true_type {
  using Element = E;
};
template <typename E>
struct SequenceOf<List<E>> : std::true_type {
  using Element = E;
};

template <typename T>
bool EqualsHook(const Type& type, const void* a, const void* b) {
  const T& x = *static_cast<const T*>(a);
  const T& y = *static_cast<const T*>(b);
  if constexpr (SequenceOf<T>::value) {
    // Element by element with the elements' own equality (std::vector's ==
    // would not compile for elements without one).
    using E = typename SequenceOf<T>::Element;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const E ex = x[i], ey = y[i];
      if (!EqualsHook<E>(type, &ex, &ey)) return false;
    }
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    return x == y || (x != x && y != y);  // the managed Equals holds NaN equal to itself
  } else if constexpr (requires {
                         { x.Equals(y) } -> std::convertible_to<bool>;
                       }) {
    // As the managed runtime: a boxed value's equality is its Equals, which
    // agrees with its hash (a loose operator== would not).
    return x.Equals(y);
  } else if constexpr (requires {
                         { x == y } -> std::convertible_to<bool>;
                       }) {
    return x == y;
  } else {
    return MemberwiseEquals(type, a, b);
  }
}

template <typename T>
std::int32_t HashHook(const void* p) {
  const T& v = *static_cast<const T*>(p);
  if constexpr (std::is_enum_v<T>) {
    return HashHook<std::underlying_type_t<T>>(p);
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? 1 : 0;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return FoldHash(static_cast<std::uint64_t>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (v == 0) return 0;  // +0 and -0 are equal
    if constexpr (sizeof(T) == 4)
      return std::bit_cast<std::int32_t>(v);
    else
      return FoldHash(std::bit_cast<std::uint64_t>(v));
  } else if constexpr (requires {
                         { v.GetHashCode() } -> std::convertible_to<std::int32_t>;
                       }) {
    return static_cast<std::int32_t>(v.GetHashCode());
  } else if constexpr (requires { std::hash<T>{}(v); }) {
    return FoldHash(std::hash<T>{}(v));
  } else {
    // With its own == a type hashes by content (elements or members), never
    // by address; without one a class is an identity.
    constexpr bool kOwnEquality = requires {
      { v == v } -> std::convertible_to<bool>;
    };
    return MemberwiseHash(*TypeOf<T>(), p, kOwnEquality);
  }
}

template <typename T>
std::string ToStringHook(const Type& type, const void* p, std::string_view format) {
  const T& v = *static_cast<const T*>(p);
  if constexpr (std::is_enum_v<T>) {
    return EnumText(type, static_cast<std::int64_t>(v));
  } else if constexpr (std::is_same_v<T, const Type*>) {
    return v ? v->FullName() : std::string();
  } else if constexpr (requires { FormatArg(v); }) {
    return FormatArg(v).Render(format);
  } else {
    return type.FullName();
  }
}

template <typename T>
struct MethodTraits;
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...)> {
  static constexpr bool kStatic = false;
  using Class = C;
  using Return = R;
  using Args = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};
template <typename R, typename... A>
struct MethodTraits<R (*)(A...)> {
  static constexpr bool kStatic = true;
  using Return = R;
  using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct MethodTraits<R (*)(A...) noexcept> : MethodTraits<R (*)(A...)> {};

template <typename T, typename M>
class TypedInvoker final : public MethodInvoker {
 public:
  explicit TypedInvoker(M m) : m_(m) {}
  Object Invoke(void* instance, std::span<const Object> args) const override {
    return Call(instance, args, std::make_index_sequence<std::tuple_size_v<Args>>());
  }

 private:
  using Traits = MethodTraits<M>;
  using Args = typename Traits::Args;
  using R = std::remove_cvref_t<typename Traits::Return>;
  template <std::size_t I>
  using Arg = std::remove_cvref_t<std::tuple_element_t<I, Args>>;

  template <std::size_t... I>
  Object Call(void* instance, std::span<const Object> args, std::index_sequence<I...>) const {
    (void)args;  // methods without parameters
    if constexpr (std::is_void_v<R>) {
      // Called without a wrapping lambda: g++ 12 under the sanitizers takes a
      // void call through one for a read of an uninitialised temporary.
      if constexpr (Traits::kStatic) {
        (void)instance;
        m_(Unbox<Arg<I>>(args[I])...);
      } else {
        (static_cast<T*>(instance)->*m_)(Unbox<Arg<I>>(args[I])...);
      }
      return Object();
    } else {
      auto call = [&]() -> decltype(auto) {
        if constexpr (Traits::kStatic) {
          (void)instance;
          return m_(Unbox<Arg<I>>(args[I])...);
        } else {
          return (static_cast<T*>(instance)->*m_)(Unbox<Arg<I>>(args[I])...);
        }
      };
      return Box<R>(call());
    }
  }

  M m_;
};

template <typename T>
void RunDescriber(Type& type);

template <typename T>
bool RegisterEarly() {
  TypeOf<T>();
  return true;
}

}  // namespace detail

// Fills one descriptor; handed to TypeDescriber<T>::Describe. Calls chain.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(Type& type) : type_(type) {
    type_.equals_ = &detail::EqualsHook<T>;
    type_.hash_ = &detail::HashHook<T>;
    type_.toString_ = &detail::ToStringHook<T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      type_.factory_ = [] { return Object::FromBox(TypeOf<T>(), std::make_shared<T>()); };
    }
    if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      type_.kind_ = TypeKind::Enum;
      type_.underlying_ = TypeOf<U>();
      type_.code_ = type_.underlying_->Code();
      type_.enumToInt64_ = [](const void* p) {
        return static_cast<std::int64_t>(static_cast<U>(*static_cast<const T*>(p)));
      };
      type_.enumFromInt64_ = [](std::int64_t v) {
        return Object(static_cast<T>(static_cast<U>(v)));
      };
    } else if constexpr (std::is_polymorphic_v<T>) {
      type_.kind_ = TypeKind::Class;
    }
  }

  // The managed full name; nested types use "+" ("Game.Outer+Inner").
  TypeBuilder& Named(std::string_view fullName) {
    type_.SetName(std::string(fullName));
    return *this;
  }
  // One of the base kinds with its code.
  TypeBuilder& Primitive(std::string_view fullName, TypeCode code) {
    Named(fullName);
    type_.kind_ = TypeKind::Base;
    type_.code_ = code;
    return *this;
  }
  // A reference type: boxed by shared_ptr, compared by identity unless it
  // has its own equality. Polymorphic types are classes by default.
  TypeBuilder& Class() {
    type_.kind_ = TypeKind::Class;
    return *this;
  }
  // A value type (the default for types without virtual functions).
  TypeBuilder& Struct() {
    type_.kind_ = TypeKind::Struct;
    return *this;
  }
  TypeBuilder& Kind(TypeKind kind) {
    type_.kind_ = kind;
    return *this;
  }
  TypeBuilder& NoFactory() {
    type_.factory_ = nullptr;
    return *this;
  }
  TypeBuilder& Factory(std::function<Object()> factory) {
    type_.factory_ = std::move(factory);
    return *this;
  }

  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    type_.base_ = TypeOf<B>();
    type_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    return *this;
  }

  // The array "E[]" of a described element type.
  template <typename E>
  TypeBuilder& ArrayOf() {
    const Type* element = TypeOf<E>();
    type_.kind_ = TypeKind::Array;
    type_.code_ = TypeCode::Object;
    type_.element_ = element;
    type_.fullName_ = element->FullName() + "[]";
    type_.name_ = element->Name() + "[]";
    type_.namespace_ = element->Namespace();
    type_.nested_ = element->IsNested();
    return *this;
  }

  // A generic instance: definition name "Ns.Name`N", its arguments, its kind.
  TypeBuilder& Generic(std::string_view definition, std::vector<const Type*> arguments,
                       TypeKind kind) {
    const Type* def = detail::GenericDefinition(definition, static_cast<int>(arguments.size()));
    type_.SetName(detail::GenericName(definition, arguments));
    type_.kind_ = kind;
    type_.code_ = TypeCode::Object;
    type_.genericDefinition_ = def;
    type_.genericArguments_ = std::move(arguments);
    return *this;
  }

  TypeBuilder& Collection(Type::CollectionOps ops) {
    type_.collection_ = std::make_unique<Type::CollectionOps>(std::move(ops));
    return *this;
  }

  // A public field. A const field is read-only.
  template <typename F, typename C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string_view name, F C::*field) {
    using V = std::remove_cv_t<F>;
    struct Access final : detail::MemberAccess {
      explicit Access(F C::*p) : p_(p) {}
      Object Get(const void* instance) const override {
        return detail::Box<V>(static_cast<const T*>(instance)->*p_);
      }
      void Set(void* instance, const Object& value) const override {
        if constexpr (std::is_const_v<F>) {
          detail::ThrowMisuse("member is read-only");
        } else {
          static_cast<T*>(instance)->*p_ = detail::Unbox<V>(value);
        }
      }
      F C::*p_;
    };
    AddMember(Member(std::string(name), Member::Kinds::Field, &type_, TypeOf<V>(), true,
                     !std::is_const_v<F>, std::make_shared<Access>(field)));
    return *this;
  }

  // A read-write property: getter invocable as get(const T&), setter as
  // set(T&, value) (member functions or lambdas).
  template <typename G, typename S>
  TypeBuilder& Property(std::string_view name, G getter, S setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    struct Access final : detail::MemberAccess {
      Access(G g, S s) : g_(std::move(g)), s_(std::move(s)) {}
      Object Get(const void* instance) const override {
        return detail::Box<V>(std::invoke(g_, *static_cast<const T*>(instance)));
      }
      void Set(void* instance, const Object& value) const override {
        std::invoke(s_, *static_cast<T*>(instance), detail::Unbox<V>(value));
      }
      G g_;
      S s_;
    };
    AddMember(Member(std::string(name), Member::Kinds::Property, &type_, TypeOf<V>(), true, true,
                     std::make_shared<Access>(std::move(getter), std::move(setter))));
    return *this;
  }

  // A read-only property.
  template <typename G>
  TypeBuilder& Property(std::string_view name, G getter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
    struct Access final : detail::MemberAccess {
      explicit Access(G g) : g_(std::move(g)) {}
      Object Get(const void* instance) const override {
        return detail::Box<V>(std::invoke(g_, *static_cast<const T*>(instance)));
      }
      void Set(void*, const Object&) const override { detail::ThrowMisuse("member is read-only"); }
      G g_;
    };
    AddMember(Member(std::string(name), Member::Kinds::Property, &type_, TypeOf<V>(), true, false,
                     std::make_shared<Access>(std::move(getter))));
    return *this;
  }

  // A method: a member function of T (instance) or a function pointer
  // (static). Parameters are taken by value from the boxed arguments.
  template <typename M>
  TypeBuilder& Method(std::string_view name, M method) {
    using Traits = detail::MethodTraits<M>;
    using R = std::remove_cvref_t<typename Traits::Return>;
    using Invoker = detail::TypedInvoker<T, M>;
    std::vector<const Type*> parameters;
    std::apply(
        [&](auto... tag) {
          (parameters.push_back(TypeOf<std::remove_pointer_t<decltype(tag)>>()), ...);
        },
        ParameterTags<typename Traits::Args>());
    const Type* result = nullptr;
    if constexpr (!std::is_void_v<R>) result = TypeOf<R>();
    type_.methods_.emplace_back(std::string(name), &type_, result, std::move(parameters),
                                Traits::kStatic, std::make_shared<Invoker>(method));
    last_ = Last::Method;
    return *this;
  }

  // Marks the member or method added last.
  TypeBuilder& Mark(std::string name, std::vector<Object> values = {},
                    std::vector<std::pair<std::string, Object>> named = {}) {
    LastMarks().push_back(Rt::Mark{std::move(name), std::move(values), std::move(named)});
    return *this;
  }
  // Marks the type itself.
  TypeBuilder& TypeMark(std::string name, std::vector<Object> values = {},
                        std::vector<std::pair<std::string, Object>> named = {}) {
    type_.marks_.push_back(Rt::Mark{std::move(name), std::move(values), std::move(named)});
    return *this;
  }
  // The member or method added last is not public.
  TypeBuilder& NonPublic() {
    if (last_ == Last::Member)
      type_.ownMembers_.back().public_ = false;
    else if (last_ == Last::Method)
      type_.methods_.back().public_ = false;
    else
      detail::ThrowMisuse("NonPublic needs a member or method before it");
    return *this;
  }

  // A named value of an enumeration, in declaration order.
  TypeBuilder& Enumerator(std::string_view name, T value) requires std::is_enum_v<T> {
    type_.enumValues_.emplace_back(
        std::string(name),
        static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    return *this;
  }

 private:
  enum class Last { None, Member, Method };

  template <typename Tuple>
  static auto ParameterTags() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
      return std::tuple<std::remove_cvref_t<std::tuple_element_t<I, Tuple>>*...>{};
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>());
  }

  void AddMember(Member member) {
    type_.ownMembers_.push_back(std::move(member));
    last_ = Last::Member;
  }

  std::vector<Rt::Mark>& LastMarks() {
    if (last_ == Last::Member) return type_.ownMembers_.back().marks_;
    if (last_ == Last::Method) return type_.methods_.back().marks_;
    detail::ThrowMisuse("Mark needs a member or method before it");
  }

  Type& type_;
  Last last_ = Last::None;
};

template <typename T>
const Type* TypeOf() {
  using V = std::remove_cvref_t<T>;
  if constexpr (detail::IsSharedPtr<V>) {
    return TypeOf<typename detail::SharedPtrOf<V>::Element>();
  } else if constexpr (!std::is_same_v<V, T>) {
    return TypeOf<V>();
  } else {
    static_assert(Describable<T>, "no TypeDescriber for this type: describe it with NET_TYPE");
    static Type slot;
    if (!slot.IsReady()) DescribeOnce(slot, typeid(T), &detail::RunDescriber<T>);
    return &slot;
  }
}

template <typename T>
void detail::RunDescriber(Type& type) {
  TypeBuilder<T> builder(type);
  TypeDescriber<T>::Describe(builder);
}

// ---- descriptors the framework provides -------------------------------

#define NET_RT_PRIMITIVE(Cpp, Name, Code)                                            \
  template <>                                                                        \
  struct TypeDescriber<Cpp> {                                                        \
    static void Describe(TypeBuilder<Cpp>& b) { b.Primitive(Name, TypeCode::Code); } \
  }

NET_RT_PRIMITIVE(bool, "System.Boolean", Boolean);
NET_RT_PRIMITIVE(char16_t, "System.Char", Char);
NET_RT_PRIMITIVE(std::int8_t, "System.SByte", SByte);
NET_RT_PRIMITIVE(std::uint8_t, "System.Byte", Byte);
NET_RT_PRIMITIVE(std::int16_t, "System.Int16", Int16);
NET_RT_PRIMITIVE(std::uint16_t, "System.UInt16", UInt16);
NET_RT_PRIMITIVE(std::int32_t, "System.Int32", Int32);
NET_RT_PRIMITIVE(std::uint32_t, "System.UInt32", UInt32);
NET_RT_PRIMITIVE(std::int64_t, "System.Int64", Int64);
NET_RT_PRIMITIVE(std::uint64_t, "System.UInt64", UInt64);
NET_RT_PRIMITIVE(float, "System.Single", Single);
NET_RT_PRIMITIVE(double, "System.Double", Double);
NET_RT_PRIMITIVE(Decimal, "System.Decimal", Decimal);
NET_RT_PRIMITIVE(DateTime, "System.DateTime", DateTime);
NET_RT_PRIMITIVE(std::string, "System.String", String);
#undef NET_RT_PRIMITIVE

template <>
struct TypeDescriber<TimeSpan> {
  static void Describe(TypeBuilder<TimeSpan>& b) { b.Named("System.TimeSpan").Struct(); }
};

template <>
struct TypeDescriber<Object> {
  static void Describe(TypeBuilder<Object>& b) { b.Named("System.Object").Class().NoFactory(); }
};

template <>
struct TypeDescriber<const Type*> {
  static void Describe(TypeBuilder<const Type*>& b) { b.Named("System.Type").Class().NoFactory(); }
};

namespace detail {
// Boxed operations over a std::vector-like sequence of E.
template <typename C, typename E>
Type::CollectionOps SequenceOps() {
  Type::CollectionOps ops;
  ops.Indexable = true;
  ops.Count = [](const void* c) { return static_cast<int>(static_cast<const C*>(c)->size()); };
  ops.ForEach = [](const void* c, const std::function<void(const Object&)>& f) {
    for (const auto& e : *static_cast<const C*>(c)) f(Box<E>(E(e)));
  };
  ops.Get = [](const void* c, int i) {
    const C& s = *static_cast<const C*>(c);
    if (i < 0 || static_cast<std::size_t>(i) >= s.size())
      throw ArgumentOutOfRangeException("index");
    return Box<E>(E(s[static_cast<std::size_t>(i)]));
  };
  ops.Set = [](void* c, int i, const Object& v) {
    C& s = *static_cast<C*>(c);
    if (i < 0 || static_cast<std::size_t>(i) >= s.size())
      throw ArgumentOutOfRangeException("index");
    s[static_cast<std::size_t>(i)] = Unbox<E>(v);
  };
  ops.Add = [](void* c, const Object& v) { static_cast<C*>(c)->push_back(Unbox<E>(v)); };
  ops.Create = [](int n) {
    if (n < 0) throw ArgumentOutOfRangeException("count");
    C s;
    s.resize(static_cast<std::size_t>(n));
    return Object(std::move(s));
  };
  return ops;
}
}  // namespace detail

template <typename E>
struct TypeDescriber<std::vector<E>> {
  static void Describe(TypeBuilder<std::vector<E>>& b) {
    b.template ArrayOf<E>().Collection(detail::SequenceOps<std::vector<E>, E>());
  }
};

template <typename E>
struct TypeDescriber<List<E>> {
  static void Describe(TypeBuilder<List<E>>& b) {
    b.Generic("System.Collections.Generic.List`1", {TypeOf<E>()}, TypeKind::List)
        .Collection(detail::SequenceOps<List<E>, E>());
  }
};

}  // namespace Net::Rt

// Describes a type of the system; see the top of this file.
#define NET_TYPE(CppType, FullName)                                                     \
  template <>                                                                           \
  struct Net::Rt::TypeDescriber<CppType> {                                              \
    static void Describe(::Net::Rt::TypeBuilder<CppType>& b) {                          \
      b.Named(FullName);                                                                \
      DescribeMembers(b);                                                               \
    }                                                                                   \
    static void DescribeMembers(::Net::Rt::TypeBuilder<CppType>& b);                    \
    static inline const bool kRegistered = ::Net::Rt::detail::RegisterEarly<CppType>(); \
  };                                                                                    \
  inline void Net::Rt::TypeDescriber<CppType>::DescribeMembers(                         \
      [[maybe_unused]] ::Net::Rt::TypeBuilder<CppType>& b)

// Inside a class: lets its NET_TYPE reach private members.
#define NET_TYPE_FRIEND(CppType) friend struct ::Net::Rt::TypeDescriber<CppType>
