/*
 * Writes boxed values in the stream's own encoding and reads them back by the held type,
 * enumerations through a separate reader.
 */
#include "serialization/BaseBind.h"

namespace Binding {

void BaseBind<Net::Rt::Object>::Write(const Net::Rt::Object& value,
                                      Net::System::Segment& stream) const {
  stream.WriteValue(value);
}

Net::Rt::Object BaseBind<Net::Rt::Object>::Read(Net::System::Segment& stream) const {
  if (type_ != nullptr && type_->IsEnum()) return stream.ReadEnum(type_);
  return stream.ReadValue(type_);
}

}  // namespace Binding
