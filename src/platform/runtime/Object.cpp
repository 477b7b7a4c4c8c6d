/*
 * Holds the cast rules and failures shared by unboxing, and the value operations of a box, which
 * handle null here and leave the rest to the type descriptor.
 */
#include "platform/runtime/Object.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Rt {
namespace detail {

void ThrowNullUnbox() {
  throw NullReferenceException("Object reference not set to an instance of an object.");
}

void ThrowInvalidCast(const Type* from, const Type* to) {
  throw InvalidCastException(Format("Unable to cast object of type '{0}' to type '{1}'.",
                                    from ? from->FullName() : std::string(),
                                    to ? to->FullName() : std::string()));
}

bool UnboxCompatible(const Type* from, const Type* to) {
  if (from == to) return true;
  if (from == nullptr || to == nullptr) return false;
  // Each enumeration is reduced to its integer type, so an enumeration over Int32 matches Int32
  // but not Int64.
  const Type* a = from->IsEnum() ? from->UnderlyingType() : from;
  const Type* b = to->IsEnum() ? to->UnderlyingType() : to;
  return a == b && (from->IsEnum() || to->IsEnum());
}

}  // namespace detail

// Types must match exactly: a boxed Int32 5 and a boxed Int64 5 differ. Two copies of one box are
// equal without asking the type.
bool Object::Equals(const Object& other) const {
  if (type_ == nullptr || other.type_ == nullptr) return type_ == other.type_;
  if (type_ != other.type_) return false;
  if (value_ == other.value_) return true;
  return type_->ValueEquals(value_.get(), other.value_.get());
}

std::int32_t Object::GetHashCode() const {
  return type_ == nullptr ? 0 : type_->ValueHash(value_.get());
}

std::string Object::ToString(std::string_view format) const {
  return type_ == nullptr ? std::string() : type_->ValueToString(value_.get(), format);
}

}  // namespace Net::Rt
