// The network-event adapter that only logs each connection event through
// NDebug. Threads: any.
#pragma once

#include "network/adapter/INetworkEvtAdapter.h"

namespace Net::Adapter {

class ListenerAdapter final : public INetworkEvtAdapter {
 public:
  void OnConnected() override;
  void OnConnectFailed() override;
  void OnConnectLost() override;
  void OnDisconnect() override;
  void OnTryToConnect() override;
  void OnReconnect() override;
  void OnCloseConnect() override;
  void OnWhenQueuing(std::int32_t totalCount, std::int32_t count) override;
  void OnQueueCancellation() override;
  void OnServerFull() override;
};

}  // namespace Net::Adapter
