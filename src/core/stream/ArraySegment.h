// ArraySegment: a view on part of a shared byte array, handed out by
// Segment::ReadAS without copying.
//
// The indexer is relative to `position`; `count` does not limit it, only the
// array's bounds do. Converting to a byte array gives the whole underlying
// array. A value type: copies share the array. One thread at a time.
#pragma once

#include <cstdint>

#include "core/stream/SharedBytes.h"

namespace Net::System {

struct ArraySegment {
  SharedBytes array;
  std::int32_t position = 0;
  std::int32_t count = 0;

  ArraySegment() = default;
  ArraySegment(SharedBytes array_, std::int32_t position_, std::int32_t count_)
      : array(std::move(array_)), position(position_), count(count_) {}
  // The conversion from a byte array: the whole array.
  ArraySegment(SharedBytes array_);

  std::int32_t Position() const { return position; }
  void Position(std::int32_t value) { position = value; }
  std::int32_t Length() const { return count; }

  // The byte at index + position; throws IndexOutOfRangeException outside
  // the array and NullReferenceException without one.
  std::uint8_t& operator[](std::int32_t index) const;

  // The conversion to a byte array: the underlying array, not the view.
  operator const SharedBytes&() const { return array; }
};

}  // namespace Net::System
