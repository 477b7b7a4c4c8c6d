// The target of a variable record, held without owning it: targets own
// their variables, so a record that kept its target alive would keep every
// removed object alive through the owner's map. Knows whether it was ever
// given a target, so a record made without one works alone and a record
// whose target has been destroyed can be told apart.
//
// A value; one thread at a time (the owner's lock guards it).
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Object.h"

namespace Net::Share::detail {

class WeakTarget {
 public:
  WeakTarget() = default;
  explicit WeakTarget(const Rt::Object& target)
      : type_(target.Type()), weak_(target.Weak()), held_(!target.IsNull()) {}

  // A target was given.
  bool Held() const { return held_; }
  // A target was given and has been destroyed since.
  bool Gone() const { return held_ && weak_.expired(); }
  // Keeps the target alive while the result lives; null when gone or none.
  std::shared_ptr<void> Lock() const { return weak_.lock(); }
  // The same object as `target` (by identity, even once destroyed); with no
  // target given, true for a null one.
  bool Is(const Rt::Object& target) const {
    if (!held_) return target.IsNull();
    const std::weak_ptr<void> other = target.Weak();
    return !weak_.owner_before(other) && !other.owner_before(weak_);
  }
  // The name of the target's run-time type; empty with none.
  std::string TypeName() const { return type_ ? type_->Name() : std::string(); }

 private:
  const Rt::Type* type_ = nullptr;
  std::weak_ptr<void> weak_;
  bool held_ = false;
};

}  // namespace Net::Share::detail
