// One method of a described type, for the places that call methods by name
// (remote calls, run-on-load hooks): name, marks, parameter and return types
// and an invoker over boxed arguments.
//
// Immutable once part of a descriptor: any thread. Invoke runs the method on
// the calling thread.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Mark.h"

namespace Net::Rt {

class Object;
class Type;

namespace detail {
// Typed call of one method, erased; implemented by TypeBuilder. `instance`
// is null for a static method.
class MethodInvoker {
 public:
  virtual ~MethodInvoker() = default;
  virtual Object Invoke(void* instance, std::span<const Object> args) const = 0;
};
}  // namespace detail

class Method {
 public:
  Method(std::string name, const Type* declaringType, const Type* returnType,
         std::vector<const Type*> parameters, bool isStatic,
         std::shared_ptr<const detail::MethodInvoker> invoker);

  const std::string& Name() const { return name_; }
  const Type* DeclaringType() const { return declaringType_; }
  // Null for a method that returns nothing.
  const Type* ReturnType() const { return returnType_; }
  const std::vector<const Type*>& Parameters() const { return parameters_; }
  bool IsStatic() const { return static_; }
  bool IsPublic() const { return public_; }
  const std::vector<Mark>& Marks() const { return marks_; }
  const Mark* FindMark(std::string_view name) const;
  bool HasMark(std::string_view name) const { return FindMark(name) != nullptr; }

  // Calls the method on `target` (ignored for a static method) with boxed
  // arguments converted to the parameter types; the result is boxed (null
  // for none). A wrong argument count is an ArgumentException
  // ("Parameter count mismatch."), a null target of an instance method a
  // NullReferenceException, a wrong argument type an InvalidCastException.
  // Whatever the method throws passes through.
  Object Invoke(const Object& target, std::span<const Object> args) const;

 private:
  template <typename T>
  friend class TypeBuilder;

  std::string name_;
  const Type* declaringType_;
  const Type* returnType_;
  std::vector<const Type*> parameters_;
  bool static_;
  bool public_ = true;
  std::vector<Mark> marks_;
  std::shared_ptr<const detail::MethodInvoker> invoker_;
};

}  // namespace Net::Rt
