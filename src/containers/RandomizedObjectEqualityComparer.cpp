#include "containers/RandomizedObjectEqualityComparer.h"

#include <string>

#include "containers/HashHelpers.h"
#include "containers/internal/ObjectTraits.h"

namespace Net::System {

RandomizedObjectEqualityComparer::RandomizedObjectEqualityComparer()
    : _entropy(HashHelpers::GetEntropy()) {}

bool RandomizedObjectEqualityComparer::Equals(const Rt::Object& x, const Rt::Object& y) const {
  if (x.IsNull()) return y.IsNull();
  if (y.IsNull()) return false;
  return x.Equals(y);
}

std::int32_t RandomizedObjectEqualityComparer::GetHashCode(const Rt::Object& obj) const {
  return obj.IsNull() ? 0 : obj.GetHashCode();
}

bool RandomizedObjectEqualityComparer::SameComparerAs(const UntypedEqualityComparer& other) const {
  const auto* same = dynamic_cast<const RandomizedObjectEqualityComparer*>(&other);
  return same != nullptr && same->_entropy == _entropy;
}

std::int32_t RandomizedObjectEqualityComparer::GetHashCode() const {
  static const std::int32_t nameHash =
      detail::OwnHashCode(std::string("Net.System.RandomizedObjectEqualityComparer"));
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(_entropy));
  return nameHash ^ (low & 0x7FFFFFFF);
}

std::shared_ptr<const UntypedEqualityComparer>
RandomizedObjectEqualityComparer::GetRandomizedEqualityComparer() const {
  return std::make_shared<const RandomizedObjectEqualityComparer>();
}

std::shared_ptr<const UntypedEqualityComparer>
RandomizedObjectEqualityComparer::GetEqualityComparerForSerialization() const {
  return nullptr;
}

}  // namespace Net::System
