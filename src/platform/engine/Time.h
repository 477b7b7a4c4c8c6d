// The engine clock: game time (scaled by timeScale, so it stops while the
// game is paused), unscaled time, the last frame's deltas and the frame
// count. The host, or a test, advances it once per frame with Step; nothing
// reads a wall clock, so waits measured in game time are deterministic.
//
// Every world keeps its own clock: while a world is current on the calling
// thread (World::Current), Time reads and steps that world's clock; with no
// world current, the process's own clock. Other threads have no current
// world and so see the process clock. Thread safe (readers see whole
// frames).
#pragma once

namespace VentorEngine {

class Time {
 public:
  // Game time in seconds since the first frame.
  static float time();
  static double timeAsDouble();
  // Time since the first frame, ignoring timeScale.
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  // A negative scale is taken as 0.
  static void timeScale(float scale);
  static int frameCount();

  // Starts a new frame `unscaledDelta` seconds after the previous one
  // (negative values count as 0).
  static void Step(double unscaledDelta);
  // Back to time 0, frame 0 and scale 1 (tests).
  static void Reset();
};

}  // namespace VentorEngine
