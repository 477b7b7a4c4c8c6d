// BaseListBind<T>: the binding of a list of a base kind T, written as the
// byte stream writes an array (Segment's WriteList and ReadList for T).
//
// BaseListBind<Rt::Object> is the same over an element type known only at
// run time; lists of enumerations and of the null marker fail as arrays of
// them do (BaseArrayBind.h). Stateless; any thread.
#pragma once

#include "core/stream/Segment.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "serialization/ISerialize.h"
#include "serialization/internal/RuntimeBind.h"

namespace Binding {

template <typename T>
class BaseListBind : public Net::Serialize::ISerialize<Net::Rt::List<T>> {
 public:
  void Write(const Net::Rt::List<T>& value, Net::System::Segment& stream) const override {
    stream.WriteList<T>(value);
  }
  Net::Rt::List<T> Read(Net::System::Segment& stream) const override {
    return stream.ReadList<T>();
  }
  void WriteValue(const Net::Rt::Object& value, Net::System::Segment& stream) const override {
    stream.WriteList(value);
  }
};

template <>
class BaseListBind<Net::Rt::Object> final : public Net::Serialize::detail::RuntimeBind {
 public:
  explicit BaseListBind(const Net::Rt::Type* elementType) : RuntimeBind(elementType) {}

  void Write(const Net::Rt::Object& value, Net::System::Segment& stream) const override;
  Net::Rt::Object Read(Net::System::Segment& stream) const override;

  const Net::Rt::Type* ElementType() const { return type_; }
};

}  // namespace Binding
