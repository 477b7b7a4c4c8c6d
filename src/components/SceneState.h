// What the networked components keep once per running scene: the identity
// allocator, the send gate, and the client they talk to. One accessor holds
// it so that it can move into the running world when worlds carry their own.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>

#include "network/client/ClientBase.h"

namespace Net::VentorComponent {

struct SceneState {
  // The next identity to hand out; -1 while the allocator is not initialised.
  std::int32_t IDENTITY = -1;
  // End (exclusive) of this user's range.
  std::int32_t IDENTITY_MAX = 0;
  std::int32_t Capacity = 0;
  // Released identities, reused oldest first.
  std::deque<std::int32_t> IDENTITY_POOL;
  // The send gate, open for one frame about every 1/30 s.
  bool canSent = false;
};

SceneState& CurrentSceneState();

// The client the components send to and listen to, or null.
Client::ClientBase* CurrentClient();

}  // namespace Net::VentorComponent
