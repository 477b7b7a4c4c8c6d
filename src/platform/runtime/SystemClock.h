// The real clock: the system's monotonic tick count, its date and time and
// a real sleep. The default Clock::Current().
//
// Thread safe.
#pragma once

#include "platform/runtime/Clock.h"

namespace Net::Rt {

class SystemClock final : public Clock {
 public:
  std::uint32_t TickCount() const override;
  DateTime Now() const override;
  DateTime UtcNow() const override;
  void Sleep(int milliseconds) override;
};

}  // namespace Net::Rt
