// A received packet of a client: the client, the segment and whether it came
// over TCP. The constructor's index and count are accepted and ignored. A
// value record; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/stream/SegmentPtr.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

struct RevdDataBuffer {
  Rt::Object client;
  System::SegmentPtr buffer;
  bool tcp_udp = false;

  RevdDataBuffer() = default;
  RevdDataBuffer(Rt::Object client_, System::SegmentPtr buffer_, std::int32_t index,
                 std::int32_t count, bool tcp_udp_);

  // "{0} - buffer:{1} - reliable:{2}": the client, the segment's buffer
  // length (0 without a segment) and tcp_udp.
  std::string ToString() const;
};

}  // namespace Net::Share
