// One pending release of a destroyed networked object's identity: the
// manager takes the identity out of its table at `time` (engine seconds)
// and, with isPush, gives it back to the allocator's pool.
#pragma once

#include <cstdint>
#include <memory>

namespace Net::VentorComponent {

class NetworkObject;

struct WaitDestroy {
  std::int32_t identity = 0;
  bool isPush = false;
  float time = 0;
  // The destroyed object: the table entry is only released while it still
  // holds this object (or a dead one), never a live one registered since.
  std::weak_ptr<NetworkObject> netObj;
};

}  // namespace Net::VentorComponent
