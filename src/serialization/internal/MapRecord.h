// The map helpers' shared bytes: a compact entry count, then each key in the
// byte stream's encoding for its type and each value through its binding.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/stream/Segment.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/BindReadGuard.h"
#include "serialization/ISerialize.h"

namespace Net::Serialize::detail {

template <typename TKey, typename TValue, typename Map>
void WriteMap(System::Segment& stream, std::size_t count, const Map& map,
              const ISerialize<TValue>& bind) {
  const BindReadGuard depth;
  if (count > static_cast<std::size_t>(INT32_MAX))
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  stream.Write(static_cast<std::int32_t>(count));
  for (const auto& [key, item] : map) {
    stream.WriteValue<TKey>(key);
    bind.Write(item, stream);
  }
}

// Reads the entries and hands each to add(key, value); 0 or a negative count
// reads none.
template <typename TKey, typename TValue, typename Add>
void ReadMap(System::Segment& stream, const ISerialize<TValue>& bind, Add&& add) {
  const BindReadGuard depth;
  // Every key takes at least one byte.
  const std::int32_t count = BindReadGuard::ReadCount(stream);
  if (count <= 0) return;
  for (std::int32_t i = 0; i < count; ++i) {
    TKey key = stream.ReadValue<TKey>();
    TValue item = bind.Read(stream);
    add(std::move(key), std::move(item));
  }
}

}  // namespace Net::Serialize::detail
