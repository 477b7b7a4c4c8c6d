// The record that a container writes itself into for an outside object
// serialiser and reads itself back from: named values in the order they
// were added. How the serialiser stores the record is its own business.
// Not thread-safe: one thread at a time.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace Net::System {

class SerializationInfo {
 public:
  template <typename T>
  void AddValue(std::string_view name, T value) {
    values_.emplace_back(std::string(name), std::any(std::move(value)));
  }

  bool Contains(std::string_view name) const { return Find(name) != nullptr; }

  // A missing name is a serialization failure; a value of another type an
  // invalid-cast failure.
  template <typename T>
  T GetValue(std::string_view name) const {
    const std::any* value = Find(name);
    if (value == nullptr)
      throw Rt::SerializationException("Member '" + std::string(name) + "' was not found.");
    const T* typed = std::any_cast<T>(value);
    if (typed == nullptr) throw Rt::InvalidCastException("Specified cast is not valid.");
    return *typed;
  }

  // Names in the order they were added.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [name, value] : values_) names.push_back(name);
    return names;
  }

  int MemberCount() const { return static_cast<int>(values_.size()); }

 private:
  const std::any* Find(std::string_view name) const {
    for (const auto& [n, value] : values_)
      if (n == name) return &value;
    return nullptr;
  }

  std::vector<std::pair<std::string, std::any>> values_;
};

}  // namespace Net::System
