#include "core/stream/Segment2.h"

namespace Net::System {

Segment2::Segment2(SharedBytes buffer_) : buffer(std::move(buffer_)) {
  if (!buffer) detail::ThrowNullBuffer();
  length = detail::LengthOf(*buffer);
}

void Segment2::Write(const std::vector<std::uint8_t>& value) {
  detail::WriteRaw(Buf(), position, value.data(), value.size());
}

void Segment2::Write(const std::vector<std::uint8_t>& value, std::int32_t index,
                     std::int32_t count_) {
  detail::WriteBlock(Buf(), position, value, index, count_);
}

void Segment2::Flush(bool resetPos) {
  if (position > count) count = position;
  if (resetPos) position = offset;
}

std::vector<std::uint8_t> Segment2::ToArray() {
  Flush(true);
  return detail::CopyOut(Buf(), offset, count);
}

}  // namespace Net::System
