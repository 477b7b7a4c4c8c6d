#include "core/stream/ArraySegment.h"

#include "core/stream/internal/Wire.h"

namespace Net::System {

ArraySegment::ArraySegment(SharedBytes array_) : array(std::move(array_)) {
  if (!array) detail::ThrowNullBuffer();
  count = static_cast<std::int32_t>(array->size());
}

std::uint8_t& ArraySegment::operator[](std::int32_t index) const {
  // Wrapping add: a view far off the array must fail the check, not overflow.
  const auto at = static_cast<std::int32_t>(static_cast<std::uint32_t>(index) +
                                            static_cast<std::uint32_t>(position));
  return *detail::At(array.get(), at, 1);
}

}  // namespace Net::System
