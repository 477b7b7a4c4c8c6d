/*
 * Answers questions about a described type and supplies the default equality, hash and text for
 * its values. TypeBuilder fills the private fields first; the queries then only read them,
 * comparing descriptors by address and following the base links. Operations on values go through
 * function pointers that the builder sets for the C++ type, and those hooks come back to the
 * memberwise helpers here when the type offers nothing of its own.
 */
#include "platform/runtime/Type.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Object.h"

namespace Net::Rt {

std::string_view TypeCodeName(TypeCode code) {
  switch (code) {
    case TypeCode::Empty:
      return "Empty";
    case TypeCode::Object:
      return "Object";
    case TypeCode::DBNull:
      return "DBNull";
    case TypeCode::Boolean:
      return "Boolean";
    case TypeCode::Char:
      return "Char";
    case TypeCode::SByte:
      return "SByte";
    case TypeCode::Byte:
      return "Byte";
    case TypeCode::Int16:
      return "Int16";
    case TypeCode::UInt16:
      return "UInt16";
    case TypeCode::Int32:
      return "Int32";
    case TypeCode::UInt32:
      return "UInt32";
    case TypeCode::Int64:
      return "Int64";
    case TypeCode::UInt64:
      return "UInt64";
    case TypeCode::Single:
      return "Single";
    case TypeCode::Double:
      return "Double";
    case TypeCode::Decimal:
      return "Decimal";
    case TypeCode::DateTime:
      return "DateTime";
    case TypeCode::String:
      return "String";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so compilers can
  // warn about an unhandled code.
  return "Object";
}

Type::Type() = default;
Type::~Type() = default;

// Splits "Game.Outer+Inner" into namespace "Game" and name "Inner", and sets the nested flag.
// TypeBuilder::ArrayOf fills the name fields itself, since the cut at '[' would drop an array's
// "[]".
void Type::SetName(std::string fullName) {
  fullName_ = std::move(fullName);
  // Generic arguments do not take part in the name's parts.
  const std::string_view head = std::string_view(fullName_).substr(0, fullName_.find('['));
  nested_ = head.find('+') != std::string_view::npos;
  const std::string_view outer = head.substr(0, head.find('+'));
  const std::size_t dot = outer.rfind('.');
  namespace_ = dot == std::string_view::npos ? std::string() : std::string(outer.substr(0, dot));
  const std::size_t last = head.find_last_of(".+");
  name_ = std::string(last == std::string_view::npos ? head : head.substr(last + 1));
}

// Copies the members, so marks or visibility changed on an own member afterwards do not show in
// Members(). The own lists of the bases must already be complete.
void Type::Finish() {
  // Root of the chain first, each type's own members in their order.
  std::vector<const Type*> chain;
  for (const Type* t = this; t != nullptr; t = t->base_) chain.push_back(t);
  members_.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    members_.insert(members_.end(), (*it)->ownMembers_.begin(), (*it)->ownMembers_.end());
}

bool Type::IsValueType() const {
  switch (kind_) {
    case TypeKind::Base:
      return code_ != TypeCode::String;
    case TypeKind::Enum:
    case TypeKind::Struct:
      return true;
    default:
      return false;
  }
}

bool Type::IsSubclassOf(const Type* other) const {
  if (other == nullptr || other == this) return false;
  // Types without a base link, such as System.Int32, still count as derived from System.Object.
  if (other == TypeOf<Object>()) return true;
  for (const Type* b = base_; b != nullptr; b = b->base_)
    if (b == other) return true;
  return false;
}

bool Type::IsAssignableFrom(const Type* other) const {
  if (other == nullptr) return false;
  return other == this || other->IsSubclassOf(this);
}

// Base members come first in the list, so a name declared in both base and derived type finds the
// base's member.
const Member* Type::FindMember(std::string_view name) const {
  for (const Member& m : members_)
    if (m.Name() == name) return &m;
  return nullptr;
}

// Methods are kept per type, so this walks from the derived type up and a derived method hides a
// base one of the same name.
const Method* Type::FindMethod(std::string_view name) const {
  for (const Type* t = this; t != nullptr; t = t->base_)
    for (const Method& m : t->methods_)
      if (m.Name() == name) return &m;
  return nullptr;
}

const Mark* Type::FindMark(std::string_view name) const { return detail::FindMark(marks_, name); }

Object Type::CreateInstance() const {
  if (!factory_)
    throw NotSupportedException(
        Format("No parameterless constructor defined for type '{0}'.", fullName_));
  return factory_();
}

// The number is first cut to the underlying type: 300 becomes 44 for an enumeration over a byte.
Object Type::EnumFromInt64(std::int64_t value) const {
  if (!IsEnum()) throw ArgumentException("Type provided must be an Enum.", "enumType");
  return enumFromInt64_(value);
}

std::int64_t Type::EnumToInt64(const Object& value) const {
  if (!IsEnum()) throw ArgumentException("Type provided must be an Enum.", "enumType");
  if (value.IsNull()) detail::ThrowNullUnbox();
  if (!detail::UnboxCompatible(value.Type(), this)) detail::ThrowInvalidCast(value.Type(), this);
  // The box may hold the underlying integer or another enumeration of it.
  const Type* held = value.Type();
  if (held->IsEnum()) return held->enumToInt64_(value.Address());
  return enumToInt64_(value.Address());
}

// The instance must point to an object of exactly this type. Each step applies that type's own
// cast, because a base subobject can lie at a different address.
void* Type::CastTo(void* instance, const Type* target) const {
  const Type* t = this;
  void* p = instance;
  while (t != nullptr) {
    if (t == target) return p;
    if (t->toBase_ == nullptr) return nullptr;
    p = t->toBase_(p);
    t = t->base_;
  }
  return nullptr;
}

bool Type::ValueEquals(const void* a, const void* b) const { return equals_(*this, a, b); }

std::int32_t Type::ValueHash(const void* value) const { return hash_(value); }

std::string Type::ValueToString(const void* value, std::string_view format) const {
  return toString_(*this, value, format);
}

namespace detail {

std::string GenericName(std::string_view definition, std::span<const Type* const> arguments) {
  std::string name(definition);
  name += '[';
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i) name += ',';
    name += arguments[i]->FullName();
  }
  name += ']';
  return name;
}

bool MemberwiseEquals(const Type& type, const void* a, const void* b) {
  if (a == b) return true;
  if (type.Kind() != TypeKind::Struct) return false;
  for (const Member& m : type.Members()) {
    if (!m.CanRead()) continue;
    // A member's accessor casts the raw pointer to its declaring type, so the pointer must be
    // converted to that type first.
    const Object x = m.Get(type.CastTo(const_cast<void*>(a), m.DeclaringType()));
    const Object y = m.Get(type.CastTo(const_cast<void*>(b), m.DeclaringType()));
    if (!x.Equals(y)) return false;
  }
  return true;
}

// Depends on order: element hashes 1 and 2 give 1, then 31 ^ 2 = 29, while 2 and 1 give 63. An
// empty collection hashes to 0.
std::int32_t MemberwiseHash(const Type& type, const void* value, bool byContent) {
  std::uint32_t h = 0;
  if (const Type::CollectionOps* ops = type.Collection(); ops && ops->ForEach) {
    ops->ForEach(value, [&](const Object& e) {
      h = (h * 31u) ^ static_cast<std::uint32_t>(e.GetHashCode());
    });
    return static_cast<std::int32_t>(h);
  }
  // Hashing by address matches MemberwiseEquals, which compares anything but a struct by identity.
  if (type.Kind() != TypeKind::Struct && !byContent)
    return FoldHash(reinterpret_cast<std::uintptr_t>(value));
  for (const Member& m : type.Members()) {
    if (!m.CanRead()) continue;
    const Object x = m.Get(type.CastTo(const_cast<void*>(value), m.DeclaringType()));
    h = (h * 31u) ^ static_cast<std::uint32_t>(x.GetHashCode());
  }
  return static_cast<std::int32_t>(h);
}

// The first declared name wins when several share a value; a value without a name becomes its
// decimal number.
std::string EnumText(const Type& type, std::int64_t value) {
  for (const auto& [name, v] : type.EnumValues())
    if (v == value) return name;
  return std::to_string(value);
}

// XORs the two halves so the high bits count too: 0x0000000100000002 gives 3.
std::int32_t FoldHash(std::uint64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) ^
                                   static_cast<std::uint32_t>(value >> 32));
}

void ThrowMisuse(std::string_view message) {
  throw InvalidOperationException(std::string(message));
}

}  // namespace detail
}  // namespace Net::Rt
