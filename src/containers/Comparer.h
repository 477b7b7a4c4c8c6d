// The default ordering of a type: its operator< (a null pointer sorts
// before everything else). Used wherever a sort or search gets no comparer.
// Immutable: any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "containers/IComparer.h"
#include "containers/internal/ObjectTraits.h"

namespace Net::System {

template <typename T>
class Comparer final : public IComparer<T> {
 public:
  static const std::shared_ptr<const IComparer<T>>& Default() {
    static const std::shared_ptr<const IComparer<T>> instance =
        std::make_shared<const Comparer<T>>();
    return instance;
  }

  static std::int32_t CompareDefault(const T& x, const T& y) {
    if constexpr (detail::PointerLike<T>::value) {
      if (x == nullptr || y == nullptr) return x == nullptr ? (y == nullptr ? 0 : -1) : 1;
      return Comparer<typename detail::PointerLike<T>::Pointee>::CompareDefault(*x, *y);
    } else {
      if (x < y) return -1;
      if (y < x) return 1;
      return 0;
    }
  }

  std::int32_t Compare(const T& x, const T& y) const override { return CompareDefault(x, y); }
};

}  // namespace Net::System
