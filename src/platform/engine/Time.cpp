#include "platform/engine/Time.h"

#include <mutex>

namespace VentorEngine {
namespace {

struct Clock {
  std::mutex lock;
  double time = 0;
  double unscaled = 0;
  double delta = 0;
  double unscaledDelta = 0;
  float scale = 1;
  int frames = 0;
};

Clock& State() {
  static Clock* clock = new Clock;
  return *clock;
}

}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }

double Time::timeAsDouble() {
  std::lock_guard guard(State().lock);
  return State().time;
}

float Time::unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }

double Time::unscaledTimeAsDouble() {
  std::lock_guard guard(State().lock);
  return State().unscaled;
}

float Time::deltaTime() {
  std::lock_guard guard(State().lock);
  return static_cast<float>(State().delta);
}

float Time::unscaledDeltaTime() {
  std::lock_guard guard(State().lock);
  return static_cast<float>(State().unscaledDelta);
}

float Time::timeScale() {
  std::lock_guard guard(State().lock);
  return State().scale;
}

void Time::timeScale(float scale) {
  std::lock_guard guard(State().lock);
  State().scale = (scale > 0) ? scale : 0.0f;
}

int Time::frameCount() {
  std::lock_guard guard(State().lock);
  return State().frames;
}

void Time::Step(double unscaledDelta) {
  std::lock_guard guard(State().lock);
  Clock& c = State();
  const double dt = (unscaledDelta > 0) ? unscaledDelta : 0.0;
  c.unscaledDelta = dt;
  c.delta = dt * c.scale;
  c.unscaled += dt;
  c.time += c.delta;
  ++c.frames;
}

void Time::Reset() {
  std::lock_guard guard(State().lock);
  Clock& c = State();
  c.time = c.unscaled = c.delta = c.unscaledDelta = 0;
  c.scale = 1;
  c.frames = 0;
}

}  // namespace VentorEngine
