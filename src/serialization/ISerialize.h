// The interface every binding implements: the writer and reader of the
// values of one type in a Segment, in the binding format.
//
// ISerialize<> is the type-erased pair (WriteValue, ReadValue over
// Rt::Object), used when only a boxed value is at hand (call arguments).
// ISerialize<T> adds the typed pair (Write, Read) for the one type T that a
// binding serves; its type-erased pair defaults to the typed one, so a
// binding only writes Write and Read. A binding holds no state: one instance
// serves every call from any thread at once; the segment belongs to the
// caller.
#pragma once

#include "core/stream/Segment.h"
#include "platform/runtime/Object.h"

namespace Net::Serialize {

template <typename T = void>
class ISerialize;

template <>
class ISerialize<void> {
 public:
  virtual ~ISerialize() = default;
  // Writes the boxed value at stream's Position; a null or a value the
  // binding cannot take fails (NullReferenceException, InvalidCastException).
  virtual void WriteValue(const Rt::Object& value, System::Segment& stream) const = 0;
  // Reads one value at Position, boxed.
  virtual Rt::Object ReadValue(System::Segment& stream) const = 0;
};

template <typename T>
class ISerialize : public ISerialize<void> {
 public:
  virtual void Write(const T& value, System::Segment& stream) const = 0;
  virtual T Read(System::Segment& stream) const = 0;

  void WriteValue(const Rt::Object& value, System::Segment& stream) const override {
    Write(value.As<T>(), stream);
  }
  Rt::Object ReadValue(System::Segment& stream) const override { return Rt::Object(Read(stream)); }
};

}  // namespace Net::Serialize
