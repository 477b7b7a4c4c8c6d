// The untyped face of a scene, so that a player can name the scene it is in
// whatever the scene's player type, and the source of the scenes' identity
// numbers. Threads: any.
#pragma once

#include <atomic>
#include <cstdint>

namespace Net::Server {

class NetSceneBase {
 public:
  virtual ~NetSceneBase() = default;

 protected:
  // A new identity for a scene object: never 0 (a new player) or -1 (a
  // player that left a scene).
  static std::int32_t NextHash() {
    static std::atomic<std::int32_t> counter{0};
    std::int32_t next;
    do {
      next = counter.fetch_add(1) + 1;
    } while (next == 0 || next == -1);
    return next;
  }
};

}  // namespace Net::Server
