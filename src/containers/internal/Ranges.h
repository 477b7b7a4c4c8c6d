// Small helpers over C++ ranges shared by the containers' constructors and
// range operations. Stateless: any thread.
#pragma once

#include <ranges>
#include <vector>

namespace Net::System::detail {

// The items of a range as a new array (in the range's order).
template <typename T, typename R>
std::vector<T> ToVector(R&& range) {
  std::vector<T> items;
  if constexpr (std::ranges::sized_range<R>) items.reserve(std::ranges::size(range));
  for (auto&& item : range) items.push_back(T(item));
  return items;
}

}  // namespace Net::System::detail
