// A key and its value as one record, the element of a map's pair view.
// A plain value: copy it between threads like any other value.
#pragma once

#include <string>

#include "containers/internal/ObjectTraits.h"
#include "platform/runtime/TypeBuilder.h"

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

// "System.Collections.Generic.KeyValuePair`2[K,V]", a structure of Key and
// Value.
template <typename K, typename V>
struct Net::Rt::TypeDescriber<Net::System::KeyValuePair<K, V>> {
  static void Describe(TypeBuilder<Net::System::KeyValuePair<K, V>>& b) {
    using Pair = Net::System::KeyValuePair<K, V>;
    b.Generic("System.Collections.Generic.KeyValuePair`2", {TypeOf<K>(), TypeOf<V>()},
              TypeKind::Struct)
        .Field("Key", &Pair::Key)
        .Field("Value", &Pair::Value);
  }
};
