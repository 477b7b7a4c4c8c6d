/*
 * Makes binding instances through a stored factory pointer, which is null in a default-constructed
 * BindType and so is tested first.
 */
#include "serialization/BindType.h"

#include "platform/runtime/Exceptions.h"

namespace Net::Serialize {

std::shared_ptr<const ISerialize<>> BindType::CreateInstance() const {
  if (factory_ == nullptr)
    throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
  return factory_();
}

}  // namespace Net::Serialize
