// One sent frame that waits for its acknowledgement: its index, the whole
// encoded Frame packet and the tick at or after which it is due to go
// (again). Owned by its kernel and used under the kernel's lock.
#pragma once

#include <cstdint>
#include <utility>

#include "core/stream/SharedBytes.h"

namespace Net::Plugins {

struct DataFrame {
  // The frame index; also the record's hash code.
  std::int32_t hashCode = 0;
  System::SharedBytes buffer;
  std::int32_t tick = 0;

  DataFrame() = default;
  DataFrame(std::int32_t index, System::SharedBytes packet, std::int32_t dueTick)
      : hashCode(index), buffer(std::move(packet)), tick(dueTick) {}

  std::int32_t GetHashCode() const { return hashCode; }
};

}  // namespace Net::Plugins
