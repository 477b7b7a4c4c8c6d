// A datagram transport's per-player reliable channel: a kernel with the
// server's settings whose packets leave through the server's unreliable
// queue as command 15. The kernel holds the player weakly, so the two never
// keep each other alive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/stream/SharedBytes.h"
#include "network/plugins/LumoKernel.h"
#include "network/share/NetCmd.h"

namespace Net::Server::detail {

template <typename TServer, typename TPlayer>
void GiveReliableChannel(TServer& server, const std::shared_ptr<TPlayer>& player) {
  auto kernel = std::make_shared<Plugins::LumoKernel>();
  // Out of range settings reach the kernel's own check instead of wrapping.
  kernel->MTU(static_cast<std::uint16_t>(std::clamp(server.MTU, 0, 65535)));
  kernel->RTO(server.RTO);
  kernel->MTPS(server.MTPS);
  kernel->FlowControl(server.FlowControl);
  kernel->RemotePoint(player->RemotePoint);
  std::weak_ptr<TPlayer> weak = player;
  kernel->OnSender([&server, weak](const System::SharedBytes& packet) {
    if (auto p = weak.lock()) server.Send(p, Share::NetCmd::ReliableTransport, packet);
  });
  player->Lumo = kernel;
}

}  // namespace Net::Server::detail
