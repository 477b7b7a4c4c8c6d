// The once-a-second traffic statistics handed to OnNetworkDataTraffic: the
// per-second counters of datagrams and bytes both ways, messages resolved,
// send ticks and datagrams resolved, and the two running byte totals.
// A value record; any thread.
#pragma once

#include <cstdint>

namespace Net::Share {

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

}  // namespace Net::Share
