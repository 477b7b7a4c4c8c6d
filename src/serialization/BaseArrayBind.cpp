/*
 * Moves boxed arrays to and from the byte stream when the element type is known only at run time.
 */
#include "serialization/BaseArrayBind.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Binding {

void BaseArrayBind<Net::Rt::Object>::Write(const Net::Rt::Object& value,
                                           Net::System::Segment& stream) const {
  stream.WriteArray(value);
}

Net::Rt::Object BaseArrayBind<Net::Rt::Object>::Read(Net::System::Segment& stream) const {
  // Tested before ReadArray, so a refused read consumes no bytes; a null type_ skips the test and
  // is passed on.
  if (type_ != nullptr && type_->IsEnum()) ThrowEnumElements(type_);
  return stream.ReadArray(type_);
}

void BaseArrayBind<Net::Rt::Object>::ThrowEnumElements(const Net::Rt::Type* elementType) {
  throw Net::Rt::InvalidCastException(
      Net::Rt::FormatNoThrow("Unable to cast object of type '{0}[]' to type '{1}[]'.",
                             elementType->UnderlyingType()->FullName(), elementType->FullName()));
}

}  // namespace Binding
