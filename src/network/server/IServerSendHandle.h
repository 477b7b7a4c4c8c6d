// The enqueue-only send forms that a scene's tick and the server's own
// loops use to put messages on players' send queues. They never throw for a
// full queue or a closed player: they log (or drop silently) and return.
// Threads: any.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/RPCModel.h"

namespace Net::Server {

template <typename Player>
class IServerSendHandle {
 public:
  using PlayerPtr = std::shared_ptr<Player>;
  using PlayerList = std::vector<PlayerPtr>;

  virtual ~IServerSendHandle() = default;

  virtual void Multicast(const PlayerList& players, bool reliable,
                         const Share::RPCModel& model) = 0;
  virtual void Multicast(const PlayerList& players, bool reliable, std::uint8_t cmd,
                         const System::SharedBytes& buffer, bool kernel, bool serialize) = 0;
  virtual void SendRT(const PlayerPtr& player, std::uint8_t cmd, const System::SharedBytes& buffer,
                      bool kernel, bool serialize) = 0;
};

}  // namespace Net::Server
