// A sequence that does not report its count, for the containers' paths
// that take plain sequences item by item.
#pragma once

#include <initializer_list>
#include <list>

namespace containers_test {

template <typename T>
class UnsizedSequence {
 public:
  UnsizedSequence(std::initializer_list<T> items) : items_(items) {}
  template <typename It>
  UnsizedSequence(It first, It last) : items_(first, last) {}
  typename std::list<T>::const_iterator begin() const { return items_.begin(); }
  typename std::list<T>::const_iterator end() const { return items_.end(); }

 private:
  std::list<T> items_;
};

}  // namespace containers_test
