/*
 * Holds the main thread's dispatcher in one locked slot. Whichever thread built that dispatcher,
 * by calling Start, counts as the main thread. The checks copy the shared_ptr out first, so a
 * concurrent Start cannot destroy the dispatcher while they use it.
 */
#include "platform/engine/EngineHost.h"

#include <mutex>

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RuntimeInitializeOnLoad.h"
#include "platform/runtime/DebugCheck.h"

namespace VentorEngine {
namespace {

struct HostState {
  std::mutex lock;
  std::shared_ptr<MainThreadDispatcher> dispatcher;
};

HostState& State() {
  static HostState* state = new HostState;
  return *state;
}

}  // namespace

void EngineHost::Start() {
  auto dispatcher = std::make_shared<MainThreadDispatcher>();
  {
    std::lock_guard guard(State().lock);
    State().dispatcher = dispatcher;
  }
  // Context and loop are in place before the start-up methods run, so those methods can already
  // use both.
  SynchronizationContext::SetSynchronizationContext(dispatcher);
  PlayerLoop::SetPlayerLoop(PlayerLoop::GetDefaultPlayerLoop());
  RuntimeInitializeOnLoad::Run(RuntimeInitializeLoadType::BeforeSceneLoad);
  RuntimeInitializeOnLoad::Run(RuntimeInitializeLoadType::AfterSceneLoad);
}

std::shared_ptr<MainThreadDispatcher> EngineHost::MainDispatcher() {
  std::lock_guard guard(State().lock);
  return State().dispatcher;
}

bool EngineHost::IsMainThread() {
  auto dispatcher = MainDispatcher();
  return dispatcher && dispatcher->IsOwnerThread();
}

void EngineHost::AssertMainThread(Net::Rt::CheckSite where) {
  // With debug checks off this branch is discarded, so the call takes no lock.
  if constexpr (Net::Rt::kDebugChecks) {
    auto dispatcher = MainDispatcher();
    if (dispatcher && !dispatcher->IsOwnerThread())
      Net::Rt::DebugCheckFailed("called on the engine's main thread", where);
  }
}

}  // namespace VentorEngine
