// The managed date and time: 100-nanosecond ticks since 0001-01-01 00:00
// and a kind (unspecified, UTC or local).
//
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Net::Rt {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  std::int64_t Ticks = 0;
  DateTimeKind Kind = DateTimeKind::Unspecified;

  // Dates compare by their ticks alone, as the managed runtime does.
  bool operator==(const DateTime& other) const { return Ticks == other.Ticks; }

  std::string ToString(std::string_view format = {}) const;
};

}  // namespace Net::Rt
