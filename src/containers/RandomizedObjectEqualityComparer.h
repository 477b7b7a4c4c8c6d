// The framework's one well-known comparer: compares and hashes boxed values
// by their own equality and hash code, and carries a random 64-bit value
// that only makes two instances distinguishable (it is not mixed into
// hashes). It is what HashHelpers offers in place of itself when a chain of
// a table keyed by boxed values grows long.
// Immutable after construction: any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "containers/IEqualityComparer.h"
#include "containers/IWellKnownStringEqualityComparer.h"
#include "platform/runtime/Object.h"

namespace Net::System {

class RandomizedObjectEqualityComparer final : public UntypedEqualityComparer,
                                               public IWellKnownStringEqualityComparer {
 public:
  // The entropy comes from HashHelpers::GetEntropy.
  RandomizedObjectEqualityComparer();

  // Both null: true; one null: false; else x's own equality with y.
  bool Equals(const Rt::Object& x, const Rt::Object& y) const override;
  // Null: 0; else the value's own hash code.
  std::int32_t GetHashCode(const Rt::Object& obj) const override;
  // Equal to another instance with the same entropy.
  bool SameComparerAs(const UntypedEqualityComparer& other) const override;
  // Hash of the type name XOR (low 32 bits of the entropy AND 0x7FFFFFFF).
  std::int32_t GetHashCode() const;

  std::shared_ptr<const UntypedEqualityComparer> GetRandomizedEqualityComparer() const override;
  // None: the table stores no comparer for it.
  std::shared_ptr<const UntypedEqualityComparer> GetEqualityComparerForSerialization()
      const override;

  std::int64_t Entropy() const noexcept { return _entropy; }

 private:
  std::int64_t _entropy;
};

}  // namespace Net::System
