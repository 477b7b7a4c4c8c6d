// The engine's player loop: the tree of steps run once per frame on the main
// thread. Code reads the current loop, changes its copy (appends a top-level
// step) and installs it; RunFrame runs every step's update function in
// depth-first order. The default loop has one top-level step, the main-thread
// dispatcher's pump. Get and Set are thread safe; RunFrame runs on the main
// thread, and a loop installed during a frame takes effect at the next one.
#pragma once

#include "platform/engine/PlayerLoopSystem.h"

namespace VentorEngine {

class PlayerLoop {
 public:
  static PlayerLoopSystem GetDefaultPlayerLoop();
  static PlayerLoopSystem GetCurrentPlayerLoop();
  static void SetPlayerLoop(const PlayerLoopSystem& loop);
  // One frame. A step whose update fails is logged through Debug; the other
  // steps still run.
  static void RunFrame();
};

}  // namespace VentorEngine
