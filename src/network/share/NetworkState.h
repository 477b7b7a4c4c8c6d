// The last life-cycle state of a client connection (one byte). The client
// core never sets None (the initial value), OnWhenQueuing or
// OnQueueCancellation. Threads: a value type.
#pragma once

#include <cstdint>

namespace Net::Share {

enum class NetworkState : std::uint8_t {
  None = 0,
  Connected = 1,
  ConnectFailed = 2,
  TryToConnect = 3,
  TryToConnectFailed = 4,
  Disconnect = 5,
  ConnectLost = 6,
  ConnectClosed = 7,
  Connection = 8,
  Reconnect = 9,
  OnWhenQueuing = 10,
  OnQueueCancellation = 11,
};

}  // namespace Net::Share
