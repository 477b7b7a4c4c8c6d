// One field or property of a described type: its name, declared type,
// marks, visibility, read/write ability and boxed accessors. Members of a
// base type keep their declaring type, and accessors cast the target to it.
//
// Immutable once part of a descriptor: any thread. Get and Set touch the
// target object and need what the target's own threading contract needs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Mark.h"

namespace Net::Rt {

class Object;
class Type;

namespace detail {
// Typed access to one member, erased; implemented by TypeBuilder.
class MemberAccess {
 public:
  virtual ~MemberAccess() = default;
  virtual Object Get(const void* instance) const = 0;
  virtual void Set(void* instance, const Object& value) const = 0;
};
}  // namespace detail

class Member {
 public:
  enum class Kinds { Field, Property };

  Member(std::string name, Kinds kind, const Type* declaringType, const Type* memberType,
         bool canRead, bool canWrite, std::shared_ptr<const detail::MemberAccess> access);

  const std::string& Name() const { return name_; }
  bool IsField() const { return kind_ == Kinds::Field; }
  bool IsProperty() const { return kind_ == Kinds::Property; }
  const Type* DeclaringType() const { return declaringType_; }
  // The declared type (a std::shared_ptr<U> member declares U).
  const Type* MemberType() const { return memberType_; }
  bool IsPublic() const { return public_; }
  bool CanRead() const { return canRead_; }
  bool CanWrite() const { return canWrite_; }
  const std::vector<Mark>& Marks() const { return marks_; }
  const Mark* FindMark(std::string_view name) const;
  bool HasMark(std::string_view name) const { return FindMark(name) != nullptr; }

  // Boxed read and write of the member of `target`, whose run-time type must
  // be the declaring type or derive from it (InvalidCastException), and not
  // null (NullReferenceException). A boxed value type is changed in its box.
  // Reading a write-only or writing a read-only member fails with
  // ArgumentException. Writing null into a value-type member stores its
  // default value.
  Object GetValue(const Object& target) const;
  void SetValue(const Object& target, const Object& value) const;

  // The same over a pointer to the declaring type's C++ object.
  Object Get(const void* instance) const;
  void Set(void* instance, const Object& value) const;

  // "{type} {name}", the managed member text.
  std::string ToString() const;

 private:
  template <typename T>
  friend class TypeBuilder;

  std::string name_;
  Kinds kind_;
  const Type* declaringType_;
  const Type* memberType_;
  bool public_ = true;
  bool canRead_;
  bool canWrite_;
  std::vector<Mark> marks_;
  std::shared_ptr<const detail::MemberAccess> access_;
};

}  // namespace Net::Rt
