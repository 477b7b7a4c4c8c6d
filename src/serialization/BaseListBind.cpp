/*
 * Passes boxed lists to the stream's list encoding.
 */
#include "serialization/BaseListBind.h"

#include "serialization/BaseArrayBind.h"

namespace Binding {

void BaseListBind<Net::Rt::Object>::Write(const Net::Rt::Object& value,
                                          Net::System::Segment& stream) const {
  stream.WriteList(value);
}

Net::Rt::Object BaseListBind<Net::Rt::Object>::Read(Net::System::Segment& stream) const {
  // Shares the array binding's failure, so the message says '[]' even for a list.
  if (type_ != nullptr && type_->IsEnum()) BaseArrayBind<Net::Rt::Object>::ThrowEnumElements(type_);
  return stream.ReadList(type_);
}

}  // namespace Binding
