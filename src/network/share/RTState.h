// The state an RTProgress report gives for a large reliable transfer or a
// file transfer. A plain value; any thread.
#pragma once

#include <cstdint>

namespace Net::Share {

enum class RTState : std::int32_t {
  Sending = 0,
  Download = 1,
  FailSend = 2,
  Complete = 3,
  Retransmission = 4,
};

}  // namespace Net::Share
