// The roles of transform synchronisation: whether a peer sends its pose and
// what it does with a pose received from another user. The value travels
// in Operation::cmd1.
#pragma once

#include <cstdint>

namespace Net::VentorComponent {

enum class SyncMode : std::int32_t {
  Local = 0,            // sends; stores received poses
  Control = 1,          // sends; snaps to received poses
  Authorize = 2,        // sends; stores received poses
  Synchronized = 3,     // does not send; moves toward received poses each frame
  SynchronizedAll = 4,  // sends; snaps to received poses
  None = 5,             // takes its mode from the first pose received
};

}  // namespace Net::VentorComponent
