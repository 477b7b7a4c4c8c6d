// How the reliable-UDP kernel opens its one-second send window: Normal lets
// one frame out and one more per acknowledgement, Quick starts at 100.
// A plain value; any thread.
#pragma once

#include <cstdint>

namespace Net::Share {

enum class FlowControlMode : std::int32_t {
  Normal = 0,
  Quick = 1,
};

}  // namespace Net::Share
