// Copies of described objects, walked through their run-time type
// descriptions: a deep copy that shares engine objects instead of
// duplicating them, a shallow field-by-field copy, and a copy of what the
// reflection serialiser carries (a round trip through NetConvertBinary).
//
// The deep copy makes a new object of the type (parameterless
// construction) and fills it field by field, in the type's field order:
// numbers, text, enumerations, dates and fields whose type is an engine
// object are copied as they are; arrays and one-argument generic
// collections are rebuilt, their class-typed items copied deeply (an absent
// array slot stays absent, an absent list item becomes a new, unfilled
// item); maps are left as the constructor made them; value-type fields are
// copied whole; a class-typed field is filled in place when both the
// source and the new object's constructor provide one (each object once),
// else left as constructed; fields with the platform's not-serialised mark
// are left as constructed.
//
// Stateless; any thread, as far as the objects being copied allow.
#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

class CloneHelper {
 public:
  // The platform's field-level not-serialised mark, which the deep copy
  // honours (the framework's own "NonSerialized" mark is another one).
  static constexpr const char* PlatformNonSerializedMark = "System.NonSerialized";

  // DeepCopy(target's run-time type, target); NullReferenceException for a
  // null target.
  static Rt::Object DeepCopy(const Rt::Object& target);
  // A new object of type filled from target. NotSupportedException where a
  // type without parameterless construction must be made.
  static Rt::Object DeepCopy(const Rt::Type* type, const Rt::Object& target);
  // The same taken as T (a value type or std::shared_ptr<U>):
  // InvalidCastException when it is not one.
  template <typename T>
  static T DeepCopy(const Rt::Object& target) {
    return DeepCopy(Rt::TypeOf<T>(), target).template As<T>();
  }

  // A new T whose every field, public or not, holds target's value of that
  // field unchanged: references are shared.
  template <typename T>
  static T Copy(const Rt::Object& target) {
    return CopyFields(Rt::TypeOf<T>(), target).template As<T>();
  }

  // target written by NetConvertBinary (no type records, unregistered
  // nested types allowed) into a pooled segment and read back as its
  // run-time type; the segment returns to the pool either way.
  // NullReferenceException for a null target; InvalidOperationException when
  // the body could not be written whole (the serialiser has logged why);
  // failures of the read reach the caller.
  static Rt::Object Instance(const Rt::Object& target);
  // The same taken as T: InvalidCastException when it is not one.
  template <typename T>
  static T Instance(const Rt::Object& target) {
    return Instance(target).template As<T>();
  }

 private:
  static Rt::Object CopyFields(const Rt::Type* type, const Rt::Object& target);
};

}  // namespace Net
