// The listener of a client's ten connection events, in their slot order.
// The client calls each on the thread that observes the event (its
// connect, receive or timer thread); an implementation must not block it.
#pragma once

#include <cstdint>

namespace Net::Share {

class INetworkHandle {
 public:
  virtual ~INetworkHandle() = default;

  virtual void OnConnected() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnConnectLost() = 0;
  virtual void OnDisconnect() = 0;
  virtual void OnTryToConnect() = 0;
  virtual void OnReconnect() = 0;
  virtual void OnCloseConnect() = 0;
  virtual void OnWhenQueuing(std::int32_t totalCount, std::int32_t count) = 0;
  virtual void OnQueueCancellation() = 0;
  virtual void OnServerFull() = 0;
};

}  // namespace Net::Share
