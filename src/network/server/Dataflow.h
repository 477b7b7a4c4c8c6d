// The once-a-second traffic statistics handed to OnNetworkDataTraffic.
// A value record; any thread.
#pragma once

#include <cstdint>

namespace Net::Server {

struct Dataflow {
  std::int32_t sendNumber = 0;
  std::int32_t sendCount = 0;
  std::int32_t receiveNumber = 0;
  std::int32_t receiveCount = 0;
  std::int32_t resolveNumber = 0;
  std::int32_t sendLoopNum = 0;
  std::int32_t revdLoopNum = 0;
  std::int64_t outflowTotal = 0;
  std::int64_t inflowTotal = 0;
};

}  // namespace Net::Server
