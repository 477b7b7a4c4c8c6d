// The ready-made scene of the non-generic servers: a NetScene of NetPlayer
// whose frames go through the reliable send queue. Threads: as NetScene.
#pragma once

#include "network/server/NetPlayer.h"
#include "network/server/NetScene.h"

namespace Net::Server {

class DefaultScene : public NetScene<NetPlayer> {
 public:
  DefaultScene() { SendOperationReliable = true; }
};

}  // namespace Net::Server
