// An ordering of values for the lists' sorts and binary searches: negative,
// zero or positive as x sorts before, with or after y.
// Implementations must be safe to call from the thread that sorts.
#pragma once

#include <cstdint>

namespace Net::System {

template <typename T>
class IComparer {
 public:
  virtual ~IComparer() = default;
  virtual std::int32_t Compare(const T& x, const T& y) const = 0;
};

}  // namespace Net::System
