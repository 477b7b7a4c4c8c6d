// The animator wrapper's auto-check over 1,000 unchanged animators (one send
// tick), against a hand-written loop that reads the same 18 properties and
// compares them with a struct of last-sent copies. An unchanged tick must
// allocate nothing: every operator new of the process is counted and
// reported per tick (allocs_per_tick).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "../containers/RatioReporter.h"
#include "components/NetworkAnimator.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

// The counting operator new and delete below pair malloc with free; GCC
// sees the engine's objects freed through them after inlining and flags it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Net::BuildComponent::NetworkAnimator;
using VentorEngine::Animator;

constexpr int kAnimators = 1000;

struct Last {
  VentorEngine::Vector3 rootPosition;
  VentorEngine::Quaternion rootRotation;
  bool applyRootMotion;
  VentorEngine::AnimatorUpdateMode updateMode;
  VentorEngine::Vector3 bodyPosition;
  VentorEngine::Quaternion bodyRotation;
  bool stabilizeFeet;
  float feetPivotActive, speed;
  VentorEngine::AnimatorCullingMode cullingMode;
  float playbackTime, recorderStartTime, recorderStopTime;
  std::shared_ptr<VentorEngine::RuntimeAnimatorController> controller;
  std::shared_ptr<VentorEngine::Avatar> avatar;
  bool layersAffectMassCenter, logWarnings, fireEvents;
};

bool Same(const VentorEngine::Vector3& a, const VentorEngine::Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const VentorEngine::Quaternion& a, const VentorEngine::Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Last Read(const Animator& a) {
  return Last{a.rootPosition(),
              a.rootRotation(),
              a.applyRootMotion(),
              a.updateMode(),
              a.bodyPosition(),
              a.bodyRotation(),
              a.stabilizeFeet(),
              a.feetPivotActive(),
              a.speed(),
              a.cullingMode(),
              a.playbackTime(),
              a.recorderStartTime(),
              a.recorderStopTime(),
              a.runtimeAnimatorController(),
              a.avatar(),
              a.layersAffectMassCenter(),
              a.logWarnings(),
              a.fireEvents()};
}

// The number of properties that differ from their copies.
int Compare(const Animator& a, const Last& l) {
  int changed = 0;
  changed += !Same(a.rootPosition(), l.rootPosition);
  changed += !Same(a.rootRotation(), l.rootRotation);
  changed += a.applyRootMotion() != l.applyRootMotion;
  changed += a.updateMode() != l.updateMode;
  changed += !Same(a.bodyPosition(), l.bodyPosition);
  changed += !Same(a.bodyRotation(), l.bodyRotation);
  changed += a.stabilizeFeet() != l.stabilizeFeet;
  changed += a.feetPivotActive() != l.feetPivotActive;
  changed += a.speed() != l.speed;
  changed += a.cullingMode() != l.cullingMode;
  changed += a.playbackTime() != l.playbackTime;
  changed += a.recorderStartTime() != l.recorderStartTime;
  changed += a.recorderStopTime() != l.recorderStopTime;
  changed += a.runtimeAnimatorController() != l.controller;
  changed += a.avatar() != l.avatar;
  changed += a.layersAffectMassCenter() != l.layersAffectMassCenter;
  changed += a.logWarnings() != l.logWarnings;
  changed += a.fireEvents() != l.fireEvents;
  return changed;
}

struct Scene {
  Scene() {
    for (int i = 0; i < kAnimators; ++i) {
      auto go = VentorEngine::GameObject::Create("animated");
      auto animator = go->AddComponent<Animator>();
      animator->runtimeAnimatorController(
          std::make_shared<VentorEngine::RuntimeAnimatorController>());
      animator->avatar(std::make_shared<VentorEngine::Avatar>());
      auto wrapper = go->AddComponent<NetworkAnimator>();
      wrapper->autoCheck = true;
      animators.push_back(animator);
      wrappers.push_back(wrapper);
      last.push_back(Read(*animator));
    }
  }
  VentorEngine::World world;
  std::vector<std::shared_ptr<Animator>> animators;
  std::vector<std::shared_ptr<NetworkAnimator>> wrappers;
  std::vector<Last> last;
};

void AutoCheck(benchmark::State& state) {
  Scene scene;
  // Nothing differs: no wrapper may try to send (there is no client).
  for (auto& w : scene.wrappers) w->OnPropertyAutoCheck();
  const std::int64_t before = allocations.load();
  std::int64_t ticks = 0;
  for (auto _ : state) {
    for (auto& w : scene.wrappers) w->OnPropertyAutoCheck();
    ++ticks;
  }
  state.counters["allocs_per_tick"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(ticks ? ticks : 1);
  state.SetItemsProcessed(ticks * kAnimators);
}

void HandLoop(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    int changed = 0;
    for (std::size_t i = 0; i < scene.animators.size(); ++i)
      changed += Compare(*scene.animators[i], scene.last[i]);
    if (changed != 0) state.SkipWithError("an unchanged pass found a change");
    benchmark::DoNotOptimize(changed);
  }
  state.SetItemsProcessed(state.iterations() * kAnimators);
}

BENCHMARK(AutoCheck)->Name("AutoCheck");
BENCHMARK(HandLoop)->Name("HandLoop");

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"AutoCheck", "HandLoop", false}});
}
