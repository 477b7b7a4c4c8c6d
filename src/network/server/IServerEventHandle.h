// The server's events that outside code subscribes to: start, start-up
// completed, a connection accepted, a player logged in, a record without
// the server's own handling, a connection removed, the once-a-second
// traffic report and the log. They are plain properties, so the interface
// holds them and the server inherits them; Start appends the server's own
// hooks after the application's handlers and Close removes them again.
// Threads: handlers run on the thread that raises the event.
#pragma once

#include <memory>
#include <string>

#include "network/server/Dataflow.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Event.h"

namespace Net::Server {

template <typename Player>
class IServerEventHandle {
 public:
  using PlayerPtr = std::shared_ptr<Player>;

  virtual ~IServerEventHandle() = default;

  Rt::Event<> OnStartingHandle;
  Rt::Event<> OnStartupCompletedHandle;
  Rt::Event<PlayerPtr> OnHasConnectHandle;
  Rt::Event<PlayerPtr> OnAddClientHandle;
  Rt::Event<PlayerPtr, const Share::RPCModel&> OnRevdBufferHandle;
  Rt::Event<PlayerPtr> OnRemoveClientHandle;
  Rt::Event<const Dataflow&> OnNetworkDataTraffic;
  // Bound to the three log outputs while the server runs.
  Rt::Event<const std::string&> Log;
};

}  // namespace Net::Server
