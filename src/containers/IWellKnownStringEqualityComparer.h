// Marks a comparer that the hash tables may swap for a randomised one when a
// chain grows long, and that names the comparer to store when a table is
// serialized. Internal to the framework; RandomizedObjectEqualityComparer is
// its only implementation.
// Implementations are immutable: any thread.
#pragma once

#include <memory>

#include "containers/IEqualityComparer.h"

namespace Net::Rt {
class Object;
}

namespace Net::System {

// Untyped comparers work on boxed values.
using UntypedEqualityComparer = IEqualityComparer<Rt::Object>;

class IWellKnownStringEqualityComparer {
 public:
  virtual ~IWellKnownStringEqualityComparer() = default;
  virtual std::shared_ptr<const UntypedEqualityComparer> GetRandomizedEqualityComparer() const = 0;
  virtual std::shared_ptr<const UntypedEqualityComparer> GetEqualityComparerForSerialization()
      const = 0;
};

}  // namespace Net::System
