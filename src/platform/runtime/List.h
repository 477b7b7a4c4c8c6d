// The managed generic list: a growable sequence, distinct from std::vector
// (which plays the managed array) because arrays and lists have different
// names and type indices on the wire. Indexing past Count fails with
// ArgumentOutOfRangeException("index") as the managed list does.
//
// Not thread safe: one thread at a time, like the managed list.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace Net::Rt {

template <typename T>
class List {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;
  using reference = typename std::vector<T>::reference;
  using const_reference = typename std::vector<T>::const_reference;

  List() = default;
  List(std::initializer_list<T> items) : items_(items) {}
  explicit List(std::vector<T> items) : items_(std::move(items)) {}

  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return static_cast<int>(items_.capacity()); }

  reference operator[](int index) { return items_[Checked(index)]; }
  const_reference operator[](int index) const { return items_[Checked(index)]; }

  void Add(T item) { items_.push_back(std::move(item)); }
  template <typename R>
  void AddRange(const R& range) {
    items_.insert(items_.end(), std::begin(range), std::end(range));
  }
  void Insert(int index, T item) {
    if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index");
    items_.insert(items_.begin() + index, std::move(item));
  }
  void RemoveAt(int index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(index)));
  }
  bool Remove(const T& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  void Clear() { items_.clear(); }
  bool Contains(const T& item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
  }
  int IndexOf(const T& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  std::vector<T> ToArray() const { return items_; }

  const std::vector<T>& Items() const { return items_; }
  std::vector<T>& Items() { return items_; }

  // For generic code that treats lists and vectors alike.
  std::size_t size() const { return items_.size(); }
  void resize(std::size_t n) { items_.resize(n); }
  void push_back(T item) { items_.push_back(std::move(item)); }
  reference operator[](std::size_t index) { return (*this)[Index(index)]; }
  const_reference operator[](std::size_t index) const { return (*this)[Index(index)]; }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  bool operator==(const List& other) const requires std::equality_comparable<T> {
    return items_ == other.items_;
  }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
    return static_cast<std::size_t>(index);
  }
  static int Index(std::size_t index) {
    return index > static_cast<std::size_t>(INT32_MAX) ? -1 : static_cast<int>(index);
  }

  std::vector<T> items_;
};

}  // namespace Net::Rt
