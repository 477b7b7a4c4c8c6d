// What every server exposes of itself: its scenes by name and its run flag.
// Both are plain properties, so the interface holds them and the server
// inherits them. Threads: any (the map and the flag lock themselves).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "network/server/internal/ConcurrentMap.h"

namespace Net::Server {

template <typename Player, typename Scene>
class IServerHandle {
 public:
  using ScenePtr = std::shared_ptr<Scene>;

  virtual ~IServerHandle() = default;

  detail::ConcurrentMap<std::string, ScenePtr> Scenes;
  // True from the socket's creation in Start until Close; every thread and
  // loop event of the server runs while it is set.
  std::atomic<bool> IsRunServer{false};
};

}  // namespace Net::Server
