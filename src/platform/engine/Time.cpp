#include "platform/engine/Time.h"

#include <mutex>

#include "platform/engine/World.h"
#include "platform/engine/internal/EngineClock.h"

namespace VentorEngine {
namespace {

detail::EngineClock& ProcessClock() {
  static auto* clock = new detail::EngineClock;
  return *clock;
}

detail::EngineClock& State() {
  World* world = World::Current();
  return world ? world->clock() : ProcessClock();
}

}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }

double Time::timeAsDouble() {
  auto& c = State();
  std::lock_guard guard(c.lock);
  return c.time;
}

float Time::unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }

double Time::unscaledTimeAsDouble() {
  auto& c = State();
  std::lock_guard guard(c.lock);
  return c.unscaled;
}

float Time::deltaTime() {
  auto& c = State();
  std::lock_guard guard(c.lock);
  return static_cast<float>(c.delta);
}

float Time::unscaledDeltaTime() {
  auto& c = State();
  std::lock_guard guard(c.lock);
  return static_cast<float>(c.unscaledDelta);
}

float Time::timeScale() {
  auto& c = State();
  std::lock_guard guard(c.lock);
  return c.scale;
}

void Time::timeScale(float scale) {
  auto& c = State();
  std::lock_guard guard(c.lock);
  c.scale = (scale > 0) ? scale : 0.0f;
}

int Time::frameCount() {
  auto& c = State();
  std::lock_guard guard(c.lock);
  return c.frames;
}

void Time::Step(double unscaledDelta) {
  auto& c = State();
  std::lock_guard guard(c.lock);
  const double dt = (unscaledDelta > 0) ? unscaledDelta : 0.0;
  c.unscaledDelta = dt;
  c.delta = dt * c.scale;
  c.unscaled += dt;
  c.time += c.delta;
  ++c.frames;
}

void Time::Reset() {
  auto& c = State();
  std::lock_guard guard(c.lock);
  c.time = c.unscaled = c.delta = c.unscaledDelta = 0;
  c.scale = 1;
  c.frames = 0;
}

}  // namespace VentorEngine
