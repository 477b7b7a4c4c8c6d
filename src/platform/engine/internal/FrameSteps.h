// The engine's own per-frame steps for web requests and routines: web
// requests advance first, then every routine runner, so a routine waiting on
// a request sees it done in the frame the request finished. Added to the
// player loop by the first request sent or routine started, and again after
// a host installed a loop without them. Main thread only.
#pragma once

namespace VentorEngine::detail {

class FrameSteps {
 public:
  static void Ensure();
};

}  // namespace VentorEngine::detail
