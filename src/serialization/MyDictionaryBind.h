// MyDictionaryBind<TKey, TValue>: DictionaryBind over the framework's hash
// map MyDictionary: the same bytes, entries in the map's slot order, and a
// repeated key failing with "已经有{0}键存在!, 添加失败!". Stateless; any
// thread.
#pragma once

#include <utility>

#include "containers/MyDictionary.h"
#include "core/stream/Segment.h"
#include "serialization/ISerialize.h"
#include "serialization/internal/MapRecord.h"

namespace Binding {

template <typename TKey, typename TValue>
struct MyDictionaryBind {
  using Map = Net::System::MyDictionary<TKey, TValue>;

  void Write(const Map& value, Net::System::Segment& stream,
             const Net::Serialize::ISerialize<TValue>& bind) const {
    Net::Serialize::detail::WriteMap<TKey>(stream, static_cast<std::size_t>(value.Count()), value,
                                           bind);
  }

  Map Read(Net::System::Segment& stream, const Net::Serialize::ISerialize<TValue>& bind) const {
    Map value;
    Net::Serialize::detail::ReadMap<TKey>(
        stream, bind, [&](TKey key, TValue item) { value.Add(key, std::move(item)); });
    return value;
  }
};

}  // namespace Binding
