// A key and its value as one record, the element of a map's pair view.
// A plain value: copy it between threads like any other value.
#pragma once

#include <string>

#include "containers/internal/ObjectTraits.h"

namespace Net::System {

template <typename K, typename V>
struct KeyValuePair {
  K Key{};
  V Value{};

  bool operator==(const KeyValuePair&) const = default;

  // "[key, value]", the managed pair's text form.
  std::string ToString() const {
    return "[" + detail::TextOf(Key) + ", " + detail::TextOf(Value) + "]";
  }
};

}  // namespace Net::System
