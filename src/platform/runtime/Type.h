// Run-time type descriptor: what the managed runtime's reflection tells the
// serialisers, the type lookup and the binding generator about a type.
//
// One `Type` exists per described C++ type; get it with `Rt::TypeOf<T>()`
// (identity is the address) or by its managed full name through
// `TypeRegistry::Find`. A descriptor carries the full name in the form that
// travels on the wire ("System.Int32", "System.Int32[]",
// "System.Collections.Generic.List`1[System.Int32]", "Game.Outer+Inner"),
// the type code, its kind, element and generic arguments, base type, its
// members (fields and properties in declaration order, base members first)
// with marks and boxed accessors, its methods with boxed invokers, and a
// factory. Types are described next to their definition with `NET_TYPE`
// (see TypeBuilder.h).
//
// Threads: a descriptor is immutable once `TypeOf` has returned it to any
// thread other than the one describing it; every accessor is thread safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/runtime/Mark.h"
#include "platform/runtime/Member.h"
#include "platform/runtime/Method.h"

namespace Net::Rt {

class Object;
class Type;
template <typename T>
class TypeBuilder;
template <typename T>
const Type* TypeOf();
namespace detail {
const Type* GenericDefinition(std::string_view name, int arity);
}

// The managed runtime's type codes. The byte stream and the serialisers tell
// base types apart by them; an enumeration has its underlying integer's code
// and every other type has Object.
enum class TypeCode : std::uint8_t {
  Empty = 0,
  Object = 1,
  DBNull = 2,
  Boolean = 3,
  Char = 4,
  SByte = 5,
  Byte = 6,
  Int16 = 7,
  UInt16 = 8,
  Int32 = 9,
  UInt32 = 10,
  Int64 = 11,
  UInt64 = 12,
  Single = 13,
  Double = 14,
  Decimal = 15,
  DateTime = 16,
  String = 18,
};

// The code's managed name ("Int32", "String"); readers are named after it.
std::string_view TypeCodeName(TypeCode code);

enum class TypeKind : std::uint8_t {
  Base,               // the 15 types with a code other than Object
  Enum,               // an enumeration; UnderlyingType() is its integer type
  Struct,             // a value type, boxed by copy
  Class,              // a reference type, boxed by shared_ptr
  Array,              // std::vector<E>: "E[]"
  List,               // Rt::List<E>: an indexable generic list
  Map,                // a two-argument generic map (defined by higher layers)
  Set,                // a one-argument generic set (defined by higher layers)
  Collection,         // another one-argument generic collection (queue, stack)
  GenericDefinition,  // "System.Collections.Generic.List`1" itself
};

class Type {
 public:
  // Boxed operations over a collection value; which ones are set depends on
  // the kind: indexable kinds (Array, List) have Get/Set and Create makes n
  // default entries; Set and Collection have Add and Create makes an empty
  // one; Map has ForEachPair/AddPair. A higher layer fills these in its
  // describer with TypeBuilder::Collection.
  struct CollectionOps {
    bool Indexable = false;
    std::function<int(const void*)> Count;
    std::function<void(const void*, const std::function<void(const Object&)>&)> ForEach;
    std::function<Object(const void*, int)> Get;
    std::function<void(void*, int, const Object&)> Set;
    std::function<void(void*, const Object&)> Add;
    std::function<Object(int)> Create;
    std::function<void(const void*, const std::function<void(const Object&, const Object&)>&)>
        ForEachPair;
    std::function<void(void*, const Object&, const Object&)> AddPair;
  };

  Type();
  ~Type();
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  const std::string& FullName() const { return fullName_; }
  // Last part of the name ("Int32", "Inner", "List`1", "Int32[]").
  const std::string& Name() const { return name_; }
  // Namespace of the outermost type ("System", "Game"); empty when none.
  const std::string& Namespace() const { return namespace_; }
  // The full name, as the managed ToString gives it.
  std::string ToString() const { return fullName_; }

  TypeCode Code() const { return code_; }
  TypeKind Kind() const { return kind_; }
  // The C++ type described; null for a generic definition.
  const std::type_info* CppType() const { return cppType_; }

  // A base kind: any type whose code is not Object (enumerations included).
  bool IsPrimitive() const { return code_ != TypeCode::Object; }
  bool IsEnum() const { return kind_ == TypeKind::Enum; }
  bool IsArray() const { return kind_ == TypeKind::Array; }
  bool IsClass() const { return kind_ == TypeKind::Class; }
  // A managed value type: base kinds except text, enumerations, structures.
  bool IsValueType() const;
  bool IsGenericType() const { return !genericArguments_.empty(); }
  bool IsGenericTypeDefinition() const { return kind_ == TypeKind::GenericDefinition; }
  bool IsNested() const { return nested_; }

  // Element type of an array; null otherwise.
  const Type* ElementType() const { return element_; }
  // Generic arguments in order (empty when not generic).
  const std::vector<const Type*>& GenericArguments() const { return genericArguments_; }
  // "System.Collections.Generic.List`1" for List<int>; null when not generic.
  const Type* GenericTypeDefinition() const { return genericDefinition_; }
  // Number of generic parameters of a generic definition.
  int GenericArity() const { return arity_; }
  // Integer type under an enumeration; null otherwise.
  const Type* UnderlyingType() const { return underlying_; }
  const Type* BaseType() const { return base_; }

  // True when this type derives (directly or not) from `other`.
  bool IsSubclassOf(const Type* other) const;
  // True when a value of `other` can be held as this type: the same type,
  // a derived class, or anything when this is System.Object.
  bool IsAssignableFrom(const Type* other) const;

  // Fields and properties, base members first, each in declaration order.
  const std::vector<Member>& Members() const { return members_; }
  const Member* FindMember(std::string_view name) const;
  const std::vector<Method>& Methods() const { return methods_; }
  // First method of that name, or null.
  const Method* FindMethod(std::string_view name) const;
  const std::vector<Mark>& Marks() const { return marks_; }
  const Mark* FindMark(std::string_view name) const;
  bool HasMark(std::string_view name) const { return FindMark(name) != nullptr; }

  // Factory: a new default instance (zero for values, a new object for a
  // class). NotSupportedException when the type has no public default
  // construction (abstract classes, generic definitions).
  bool HasFactory() const { return static_cast<bool>(factory_); }
  Object CreateInstance() const;

  // Collection operations; null when the type is not a collection.
  const CollectionOps* Collection() const { return collection_ ? collection_.get() : nullptr; }

  // Enumerations: named values in declaration order, and conversions from
  // and to the number (truncated to the underlying width, sign-extended).
  const std::vector<std::pair<std::string, std::int64_t>>& EnumValues() const {
    return enumValues_;
  }
  Object EnumFromInt64(std::int64_t value) const;
  std::int64_t EnumToInt64(const Object& value) const;

  // Pointer to this type's C++ object as a pointer to the base `target`
  // describes; null when `target` is neither this type nor one of its bases.
  void* CastTo(void* instance, const Type* target) const;

  // True once fully described (TypeOf's fast path).
  bool IsReady() const { return state_.load(std::memory_order_acquire) == 2; }

  // Hooks over boxed values; used by Object.
  bool ValueEquals(const void* a, const void* b) const;
  std::int32_t ValueHash(const void* value) const;
  std::string ValueToString(const void* value, std::string_view format) const;

 private:
  template <typename T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  friend void DescribeOnce(Type&, const std::type_info&, void (*)(Type&));
  friend const Type* detail::GenericDefinition(std::string_view, int);

  void SetName(std::string fullName);
  void Finish();

  std::string fullName_;
  std::string name_;
  std::string namespace_;
  bool nested_ = false;
  TypeCode code_ = TypeCode::Object;
  TypeKind kind_ = TypeKind::Struct;
  const std::type_info* cppType_ = nullptr;
  const Type* element_ = nullptr;
  std::vector<const Type*> genericArguments_;
  const Type* genericDefinition_ = nullptr;
  int arity_ = 0;
  const Type* underlying_ = nullptr;
  const Type* base_ = nullptr;
  void* (*toBase_)(void*) = nullptr;
  std::vector<Member> ownMembers_;
  std::vector<Member> members_;
  std::vector<Method> methods_;
  std::vector<Mark> marks_;
  std::function<Object()> factory_;
  std::unique_ptr<CollectionOps> collection_;
  std::vector<std::pair<std::string, std::int64_t>> enumValues_;
  std::int64_t (*enumToInt64_)(const void*) = nullptr;
  std::function<Object(std::int64_t)> enumFromInt64_;
  bool (*equals_)(const Type&, const void*, const void*) = nullptr;
  std::int32_t (*hash_)(const void*) = nullptr;
  std::string (*toString_)(const Type&, const void*, std::string_view) = nullptr;
  // 0 not described, 1 being described (on the describing thread), 2 ready.
  std::atomic<int> state_{0};
};

// Describes `t` once with `describe` and registers it; a recursive request
// on the describing thread gets the partly built type (its name is set).
void DescribeOnce(Type& t, const std::type_info& cpp, void (*describe)(Type&));

}  // namespace Net::Rt

#include "platform/runtime/Object.h"
