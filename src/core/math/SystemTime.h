// The operating system's calendar time record: eight unsigned 16-bit
// fields in this order. A plain value; any thread.
#pragma once

#include <cstdint>

namespace Net::Share {

struct SystemTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t dayofweek = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t milliseconds = 0;
};

}  // namespace Net::Share
