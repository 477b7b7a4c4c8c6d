// How both kinds of variable compare and encode their values: by the
// value's own equality (sequences element by element, as ALEquals), and as
// the binary object body with record types off and ignore on, the same at
// both ends. The writer raises what the serialiser raises; a stream that is
// out of room raises IndexOutOfRangeException, which the check answers by
// growing the stream, so a record commits its value only after it was
// written whole.
//
// Any thread; a stream belongs to one thread at a time.
#pragma once

#include <type_traits>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "core/stream/SegmentPtr.h"
#include "network/sync/SyncVarHelper.h"
#include "platform/runtime/Object.h"
#include "serialization/NetConvertBinary.h"

namespace Net::Share::detail {

template <typename V>
struct IsSequence : std::false_type {};
template <typename E>
struct IsSequence<std::vector<E>> : std::true_type {};
template <typename E>
struct IsSequence<Rt::List<E>> : std::true_type {};

template <typename V>
bool SameValue(const V& a, const V& b) {
  if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    return a == b;  // what the boxed Equals of these kinds does, without the indirect call
  } else if constexpr (std::is_floating_point_v<V>) {
    return a == b || (a != a && b != b);  // the managed Equals: NaN equals itself
  } else if constexpr (IsSequence<V>::value) {
    return Helper::SyncVarHelper::ALEquals(&a, &b);
  } else if constexpr (Rt::detail::IsSharedPtr<V>) {
    // A class instance: its own equality, identity without one (boxing a
    // shared pointer allocates nothing).
    return Rt::Object(a).Equals(Rt::Object(b));
  } else {
    static const Rt::Type* const type = Rt::TypeOf<V>();
    return type->ValueEquals(&a, &b);
  }
}

// The stream a changed record appends to, taken from the pool when empty.
inline System::Segment& StreamOf(System::SegmentPtr& stream) {
  if (!stream) stream = System::BufferPool::Take();
  return *stream;
}

template <typename V>
void WriteValue(System::Segment& stream, const V& value) {
  Serialize::NetConvertBinary::WriteObject(stream, Rt::TypeOf<V>(), Rt::Object(value), false, true);
}

template <typename V>
V ReadValue(System::Segment& stream) {
  return Serialize::NetConvertBinary::DeserializeObject(stream, Rt::TypeOf<V>(), false, false, true)
      .template As<V>();
}

// Writes one record (the compact id, then the value). `commit` runs once the
// record is whole, and also when the value itself cannot be encoded, so a
// value that never encodes is reported once per change instead of on every
// pass; a stream out of room commits nothing, so the grown stream gets the
// record again.
template <typename V, typename Commit>
void WriteRecord(System::SegmentPtr& stream, std::uint16_t id, const V& value, Commit&& commit) {
  System::Segment& s = StreamOf(stream);
  s.Write(id);
  try {
    WriteValue(s, value);
  } catch (const Rt::IndexOutOfRangeException&) {
    throw;
  } catch (...) {
    commit();
    throw;
  }
  commit();
}

}  // namespace Net::Share::detail
