#include "launcher/support/EngineFrames.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequestPump.h"

namespace Main::Testing {

bool EngineFrames::RunUntil(const std::function<bool()>& done,
                            const std::function<void()>& perFrame, double dt,
                            std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    const bool busy = VentorEngine::WebRequestPump::Running() > 0;
    if (busy) VentorEngine::WebRequestPump::Poll(20);
    VentorEngine::Time::Step(busy ? 0.0 : dt);
    VentorEngine::PlayerLoop::RunFrame();
    if (perFrame) perFrame();
  }
  return true;
}

void EngineFrames::Run(int count, const std::function<void()>& perFrame, double dt) {
  for (int i = 0; i < count; ++i) {
    VentorEngine::WebRequestPump::Poll(5);
    VentorEngine::Time::Step(dt);
    VentorEngine::PlayerLoop::RunFrame();
    if (perFrame) perFrame();
  }
}

}  // namespace Main::Testing
