/*
 * Keeps the installed tree of frame steps and runs it. The tree is shared as an immutable
 * snapshot: installing a loop swaps the pointer under a lock, while a running frame walks the
 * snapshot it took at its start.
 */
#include "platform/engine/PlayerLoop.h"

#include <memory>
#include <mutex>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineHost.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace VentorEngine {
namespace {

struct LoopSlot {
  std::mutex lock;
  std::shared_ptr<const PlayerLoopSystem> current;
};

LoopSlot& Slot() {
  // Never freed, so code that runs during static destruction can still use the slot.
  static LoopSlot* slot = new LoopSlot;
  return *slot;
}

void RunSystem(const PlayerLoopSystem& system) {
  if (system.updateDelegate) {
    try {
      system.updateDelegate();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("Unknown exception in a player loop step.");
    }
  }
  // Outside the try block, so the nested steps run even when their parent's function threw.
  for (const auto& child : system.subSystemList) RunSystem(child);
}

std::shared_ptr<const PlayerLoopSystem> CurrentLoop() {
  std::lock_guard guard(Slot().lock);
  // The default loop is built on first use, unless a loop was installed before.
  if (!Slot().current)
    Slot().current = std::make_shared<const PlayerLoopSystem>(PlayerLoop::GetDefaultPlayerLoop());
  return Slot().current;
}

}  // namespace

PlayerLoopSystem PlayerLoop::GetDefaultPlayerLoop() {
  PlayerLoopSystem root;
  PlayerLoopSystem delayedTasks;
  delayedTasks.type = typeid(MainThreadDispatcher);
  delayedTasks.updateDelegate = [] {
    // Looked up anew each frame, so a dispatcher replaced between frames is picked up. One owned
    // by another thread is not pumped.
    auto dispatcher = EngineHost::MainDispatcher();
    if (dispatcher && dispatcher->IsOwnerThread()) dispatcher->Pump();
  };
  root.subSystemList.push_back(std::move(delayedTasks));
  return root;
}

PlayerLoopSystem PlayerLoop::GetCurrentPlayerLoop() { return *CurrentLoop(); }

void PlayerLoop::SetPlayerLoop(const PlayerLoopSystem& loop) {
  // The tree is copied before the lock is taken, which keeps the lock short.
  auto installed = std::make_shared<const PlayerLoopSystem>(loop);
  std::lock_guard guard(Slot().lock);
  Slot().current = std::move(installed);
}

void PlayerLoop::RunFrame() {
  EngineHost::AssertMainThread();
  // Holding our own reference lets a step install a new loop mid-frame.
  auto loop = CurrentLoop();
  RunSystem(*loop);
}

}  // namespace VentorEngine
