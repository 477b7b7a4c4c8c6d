// BaseArrayBind<T>: the binding of an array of a base kind T, in the byte
// stream's array encoding (a compact count, then the elements; Segment's
// WriteArray and ReadArray for T). The type-erased writer picks the element
// type from the boxed array.
//
// BaseArrayBind<Rt::Object> is the same over an element type known only at
// run time. Arrays of enumerations and of the null marker register but do
// not travel: the byte stream has no writer for them, and reading fails as
// its typed reader does. Stateless; any thread.
#pragma once

#include <vector>

#include "core/stream/Segment.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "serialization/ISerialize.h"
#include "serialization/internal/RuntimeBind.h"

namespace Binding {

template <typename T>
class BaseArrayBind : public Net::Serialize::ISerialize<std::vector<T>> {
 public:
  void Write(const std::vector<T>& value, Net::System::Segment& stream) const override {
    stream.WriteArray<T>(value);
  }
  std::vector<T> Read(Net::System::Segment& stream) const override { return stream.ReadArray<T>(); }
  void WriteValue(const Net::Rt::Object& value, Net::System::Segment& stream) const override {
    stream.WriteArray(value);
  }
};

template <>
class BaseArrayBind<Net::Rt::Object> final : public Net::Serialize::detail::RuntimeBind {
 public:
  explicit BaseArrayBind(const Net::Rt::Type* elementType) : RuntimeBind(elementType) {}

  void Write(const Net::Rt::Object& value, Net::System::Segment& stream) const override;
  Net::Rt::Object Read(Net::System::Segment& stream) const override;

  const Net::Rt::Type* ElementType() const { return type_; }

  // The failure of reading an array of an enumeration: the byte stream
  // reads its underlying integers, which are not an array of it.
  [[noreturn]] static void ThrowEnumElements(const Net::Rt::Type* elementType);
};

}  // namespace Binding
