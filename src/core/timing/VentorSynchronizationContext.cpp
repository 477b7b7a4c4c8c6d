#include "core/timing/VentorSynchronizationContext.h"

#include <atomic>
#include <mutex>

#include "core/timing/internal/ThreadNumber.h"
#include "platform/engine/RuntimeInitializeOnLoad.h"

namespace Net::Ventor {
namespace {

struct State {
  std::mutex lock;
  std::shared_ptr<VentorEngine::SynchronizationContext> context;
  std::atomic<std::int32_t> mainThreadId{0};
};

// Never destroyed: worker threads may still ask while the process exits.
State& Shared() {
  static State* state = new State;
  return *state;
}

}  // namespace

struct VentorSynchronizationContextInit {
  // The first use of the type captures the thread that made that use.
  static State& Captured() {
    static State& state =
        (VentorSynchronizationContext::InitializeSynchronizationContext(), Shared());
    return state;
  }
  static void Capture() {
    Captured();
    VentorSynchronizationContext::InitializeSynchronizationContext();
  }
};

namespace {

using Init = VentorSynchronizationContextInit;

// After the first scene has loaded the engine's own context is in place.
VentorEngine::RuntimeInitializeOnLoad::Method afterSceneLoad{
    VentorEngine::RuntimeInitializeLoadType::AfterSceneLoad,
    "Net.Ventor.VentorSynchronizationContext.InitializeSynchronizationContext",
    [] { Init::Capture(); }};

}  // namespace

void VentorSynchronizationContext::InitializeSynchronizationContext() {
  auto context = VentorEngine::SynchronizationContext::Current();
  if (!context) context = std::make_shared<VentorEngine::SynchronizationContext>();
  State& state = Shared();
  std::lock_guard guard(state.lock);
  state.context = std::move(context);
  state.mainThreadId = Core::detail::CurrentThreadNumber();
}

std::shared_ptr<VentorEngine::SynchronizationContext> VentorSynchronizationContext::Context() {
  State& state = Init::Captured();
  std::lock_guard guard(state.lock);
  return state.context;
}

std::int32_t VentorSynchronizationContext::MainThreadId() { return Init::Captured().mainThreadId; }

bool VentorSynchronizationContext::IsMainThread() {
  return Init::Captured().mainThreadId == Core::detail::CurrentThreadNumber();
}

void VentorSynchronizationContext::Send(SendOrPostCallback callback) {
  Context()->Send(std::move(callback));
}

void VentorSynchronizationContext::Post(SendOrPostCallback callback) {
  Context()->Post(std::move(callback));
}

}  // namespace Net::Ventor
