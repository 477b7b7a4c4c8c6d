// The typed accessor of one marked member of T with value type V, as the
// game's build makes it (SyncVarField, SyncVarProperty): called with the
// target, the value last written or read, the variable's id, the stream
// reference, the direction and the callback of (old, new).
//
// Writing: when the member's current value differs from `value` (by the
// value's equality), append one record (the id as a compact integer, then
// the value) to the stream, taking one from the pool when the reference is
// empty, and store the current value in `value` once the record is whole
// (or once the value proved unencodable); a stream out of room raises
// IndexOutOfRangeException with `value` unchanged. Equal values write
// nothing and allocate nothing.
// Reading: read one value (the id has been consumed), store it in the member
// and in `value`, then call the callback, when given, with the member's old
// value and the new one.
//
// Called under the owner's map lock; whatever thread holds it.
#pragma once

#include <cstdint>
#include <functional>

#include "core/stream/SegmentPtr.h"

namespace Net::Share {

template <typename T, typename V>
using SyncVarInfoDelegate =
    std::function<void(T& target, V& value, std::uint16_t id, System::SegmentPtr& stream,
                       bool isWrite, const std::function<void(const V&, const V&)>& callback)>;

}  // namespace Net::Share
