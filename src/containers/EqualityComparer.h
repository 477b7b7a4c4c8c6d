// The default comparer of a type: the type's own equality and hash code
// (see internal/ObjectTraits.h); a null equals only a null. The containers
// call the same functions inline when they use the default comparer.
// Immutable: any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "containers/IEqualityComparer.h"
#include "containers/internal/ObjectTraits.h"

namespace Net::System {

template <typename T>
class EqualityComparer final : public IEqualityComparer<T> {
 public:
  // One shared instance per type.
  static const std::shared_ptr<const IEqualityComparer<T>>& Default() {
    static const std::shared_ptr<const IEqualityComparer<T>> instance =
        std::make_shared<const EqualityComparer<T>>();
    return instance;
  }

  bool Equals(const T& x, const T& y) const override { return detail::OwnEquals(x, y); }
  std::int32_t GetHashCode(const T& obj) const override { return detail::OwnHashCode(obj); }
  // Every default comparer of T is equal to every other.
  bool SameComparerAs(const IEqualityComparer<T>& other) const override {
    return dynamic_cast<const EqualityComparer*>(&other) != nullptr;
  }
};

}  // namespace Net::System
