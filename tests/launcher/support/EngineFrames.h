// Runs engine frames for tests until a condition holds. Each frame waits
// briefly for network activity, advances the engine clock, runs the player
// loop (web requests, routines) and then the caller's per-frame step (for
// example the download manager's OnUpdate).
//
// Game time only advances while no web request is in flight, so waits
// measured in game time come out exact however long loopback takes: a
// request costs frames but no seconds. Main thread only.
#pragma once

#include <chrono>
#include <functional>

namespace Main::Testing {

class EngineFrames {
 public:
  // Frames until done() holds or `limit` of real time passes; returns
  // done(). `dt` is the game time of a frame without requests in flight.
  static bool RunUntil(const std::function<bool()>& done,
                       const std::function<void()>& perFrame = {}, double dt = 0.25,
                       std::chrono::milliseconds limit = std::chrono::seconds(60));
  // Exactly `count` frames of `dt` game time each (requests in flight or not).
  static void Run(int count, const std::function<void()>& perFrame = {}, double dt = 0.25);
};

}  // namespace Main::Testing
