// A received datagram with its length and where it came from: the sender's
// endpoint or the server player it belongs to (both may be absent). The
// player is held untyped here, below the server's layer. A value record;
// one thread at a time.
#pragma once

#include <cstdint>
#include <optional>

#include "core/stream/SharedBytes.h"
#include "platform/os/IpEndPoint.h"
#include "platform/runtime/Object.h"

namespace Net::Share {

struct ReceiveBuffer {
  System::SharedBytes buffer;
  std::int32_t count = 0;
  std::optional<Os::IpEndPoint> remotePoint;
  Rt::Object client;

  ReceiveBuffer() = default;
  ReceiveBuffer(System::SharedBytes buffer_, std::int32_t count_)
      : buffer(std::move(buffer_)), count(count_) {}
  ReceiveBuffer(System::SharedBytes buffer_, std::int32_t count_, Os::IpEndPoint remotePoint_)
      : buffer(std::move(buffer_)), count(count_), remotePoint(remotePoint_) {}
  ReceiveBuffer(System::SharedBytes buffer_, std::int32_t count_, Rt::Object client_)
      : buffer(std::move(buffer_)), count(count_), client(std::move(client_)) {}
};

}  // namespace Net::Share
