// BaseBind<T>: the binding of a base value (the 15 base kinds, the null
// marker, enumerations), in the byte stream's own encoding with no mask and
// no tag. The type-erased writer picks the encoding by the boxed value's
// run-time type, as Segment::WriteValue does.
//
// BaseBind<Rt::Object> is the same over a type known only at run time (an
// enumeration registered by its descriptor), made with that type.
//
// The null marker's binding carries no data: writing fails with the byte
// stream's "错误!基类不能序列化这个类:{0}", reading gives the marker (a
// null when boxed) and consumes nothing. Stateless; any thread.
#pragma once

#include <type_traits>

#include "core/stream/Segment.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "serialization/DBNull.h"
#include "serialization/ISerialize.h"
#include "serialization/internal/RuntimeBind.h"

namespace Binding {

template <typename T>
class BaseBind : public Net::Serialize::ISerialize<T> {
 public:
  void Write(const T& value, Net::System::Segment& stream) const override {
    stream.WriteValue<T>(value);
  }
  T Read(Net::System::Segment& stream) const override {
    if constexpr (std::is_same_v<T, Net::Serialize::DBNull>)
      return T{};
    else
      return stream.ReadValue<T>();
  }
  void WriteValue(const Net::Rt::Object& value, Net::System::Segment& stream) const override {
    stream.WriteValue(value);
  }
  Net::Rt::Object ReadValue(Net::System::Segment& stream) const override {
    if constexpr (std::is_same_v<T, Net::Serialize::DBNull>)
      return Net::Rt::Object();
    else
      return Net::Rt::Object(Read(stream));
  }
};

template <>
class BaseBind<Net::Rt::Object> final : public Net::Serialize::detail::RuntimeBind {
 public:
  explicit BaseBind(const Net::Rt::Type* type) : RuntimeBind(type) {}

  void Write(const Net::Rt::Object& value, Net::System::Segment& stream) const override;
  // An enumeration comes back as a value of the enumeration.
  Net::Rt::Object Read(Net::System::Segment& stream) const override;

  const Net::Rt::Type* Type() const { return type_; }
};

}  // namespace Binding
