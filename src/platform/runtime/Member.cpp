#include "platform/runtime/Member.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace Net::Rt {
namespace {

void* TargetOf(const Object& target, const Type* declaringType) {
  if (target.IsNull())
    throw NullReferenceException("Non-static field or property requires a target.");
  void* p = target.Type()->CastTo(target.Address(), declaringType);
  if (p == nullptr) detail::ThrowInvalidCast(target.Type(), declaringType);
  return p;
}

}  // namespace

Member::Member(std::string name, Kinds kind, const Type* declaringType, const Type* memberType,
               bool canRead, bool canWrite, std::shared_ptr<const detail::MemberAccess> access)
    : name_(std::move(name)),
      kind_(kind),
      declaringType_(declaringType),
      memberType_(memberType),
      canRead_(canRead),
      canWrite_(canWrite),
      access_(std::move(access)) {}

const Mark* Member::FindMark(std::string_view name) const { return detail::FindMark(marks_, name); }

Object Member::GetValue(const Object& target) const {
  return Get(TargetOf(target, declaringType_));
}

void Member::SetValue(const Object& target, const Object& value) const {
  Set(TargetOf(target, declaringType_), value);
}

Object Member::Get(const void* instance) const {
  if (!canRead_) throw ArgumentException("Property get method not found.");
  return access_->Get(instance);
}

void Member::Set(void* instance, const Object& value) const {
  if (!canWrite_) throw ArgumentException("Property set method not found.");
  access_->Set(instance, value);
}

std::string Member::ToString() const { return memberType_->FullName() + " " + name_; }

}  // namespace Net::Rt
