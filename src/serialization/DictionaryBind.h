// DictionaryBind<TKey, TValue>: the helper that generated bindings of
// records holding a standard map use for such a field (no provider lists it
// and the registry never makes one). Write: the entry count as a compact
// integer, then for each entry in the map's enumeration order the key in the
// byte stream's encoding for TKey (a base kind or an enumeration) and the
// value through the given binding. Read: the count; 0 or a negative count
// gives an empty map; a repeated key fails as adding it to the map does.
// Stateless; any thread.
#pragma once

#include <unordered_map>
#include <utility>

#include "core/stream/Segment.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Object.h"
#include "serialization/ISerialize.h"
#include "serialization/internal/MapRecord.h"

namespace Binding {

template <typename TKey, typename TValue>
struct DictionaryBind {
  using Map = std::unordered_map<TKey, TValue>;

  void Write(const Map& value, Net::System::Segment& stream,
             const Net::Serialize::ISerialize<TValue>& bind) const {
    Net::Serialize::detail::WriteMap<TKey>(stream, value.size(), value, bind);
  }

  Map Read(Net::System::Segment& stream, const Net::Serialize::ISerialize<TValue>& bind) const {
    Map value;
    Net::Serialize::detail::ReadMap<TKey>(stream, bind, [&](TKey key, TValue item) {
      const auto [at, added] = value.emplace(std::move(key), std::move(item));
      if (!added)
        throw Net::Rt::ArgumentException(
            Net::Rt::FormatNoThrow("An item with the same key has already been added. Key: {0}",
                                   Net::Rt::Object(at->first).ToString()));
    });
    return value;
  }
};

}  // namespace Binding
