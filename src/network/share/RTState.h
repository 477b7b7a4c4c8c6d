// The state of a large reliable transfer, reported with its progress. A
// plain value; any thread.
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
