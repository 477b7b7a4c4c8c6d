// The common part of the base bindings over a type known only at run time:
// the type they serve (or whose elements they serve), and the type-erased
// pair, which is the typed one.
#pragma once

#include "core/stream/Segment.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "serialization/ISerialize.h"

namespace Net::Serialize::detail {

class RuntimeBind : public ISerialize<Rt::Object> {
 public:
  explicit RuntimeBind(const Rt::Type* type) : type_(type) {}

  void WriteValue(const Rt::Object& value, System::Segment& stream) const override {
    Write(value, stream);
  }
  Rt::Object ReadValue(System::Segment& stream) const override { return Read(stream); }

 protected:
  const Rt::Type* type_;
};

}  // namespace Net::Serialize::detail
