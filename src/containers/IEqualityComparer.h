// A key equality comparer: decides equality and hashes keys for the hash
// map and the hash set. Implementations must be safe to call from any
// thread that reads the container they serve (they hold no mutable state).
#pragma once

#include <cstdint>

namespace Net::System {

template <typename T>
class IEqualityComparer {
 public:
  virtual ~IEqualityComparer() = default;
  virtual bool Equals(const T& x, const T& y) const = 0;
  virtual std::int32_t GetHashCode(const T& obj) const = 0;
  // The comparer's own equality (the managed Equals(object)): by default
  // the same comparer object.
  virtual bool SameComparerAs(const IEqualityComparer& other) const { return this == &other; }
};

}  // namespace Net::System
