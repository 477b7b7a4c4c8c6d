/*
 * Checks a boxed call before passing it to the typed invoker. The argument count is tested first
 * for both kinds of method; a static one then skips the target checks, while an instance one needs
 * a target that casts to the declaring type.
 */
#include "platform/runtime/Method.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace Net::Rt {

Method::Method(std::string name, const Type* declaringType, const Type* returnType,
               std::vector<const Type*> parameters, bool isStatic,
               std::shared_ptr<const detail::MethodInvoker> invoker)
    : name_(std::move(name)),
      declaringType_(declaringType),
      returnType_(returnType),
      parameters_(std::move(parameters)),
      static_(isStatic),
      invoker_(std::move(invoker)) {}

const Mark* Method::FindMark(std::string_view name) const { return detail::FindMark(marks_, name); }

Object Method::Invoke(const Object& target, std::span<const Object> args) const {
  if (args.size() != parameters_.size()) throw ArgumentException("Parameter count mismatch.");
  if (static_) return invoker_->Invoke(nullptr, args);
  if (target.IsNull()) throw NullReferenceException("Non-static method requires a target.");
  // The invoker gets the address CastTo returns, not the box's own, since a base part may lie
  // elsewhere in the object.
  void* p = target.Type()->CastTo(target.Address(), declaringType_);
  if (p == nullptr) detail::ThrowInvalidCast(target.Type(), declaringType_);
  return invoker_->Invoke(p, args);
}

}  // namespace Net::Rt
