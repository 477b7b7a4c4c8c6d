/*
 * Appends to the current player loop whichever of the two engine steps it lacks.
 */
#include "platform/engine/internal/FrameSteps.h"

#include <algorithm>

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/WebRequestPump.h"

namespace VentorEngine::detail {

void FrameSteps::Ensure() {
  auto loop = PlayerLoop::GetCurrentPlayerLoop();
  // A step is recognised by its type, and only at the top level of the loop, so repeated calls add
  // no duplicates.
  auto has = [&](std::type_index type) {
    return std::any_of(loop.subSystemList.begin(), loop.subSystemList.end(),
                       [&](const auto& s) { return s.type == type; });
  };
  bool changed = false;
  if (!has(typeid(WebRequestPump))) {
    PlayerLoopSystem step;
    step.type = typeid(WebRequestPump);
    step.updateDelegate = [] { WebRequestPump::Update(); };
    loop.subSystemList.push_back(std::move(step));
    changed = true;
  }
  if (!has(typeid(RoutineRunner))) {
    PlayerLoopSystem step;
    step.type = typeid(RoutineRunner);
    step.updateDelegate = [] { RoutineRunner::StepAll(); };
    loop.subSystemList.push_back(std::move(step));
    changed = true;
  }
  // The edits were made to a local copy; installing it is skipped when nothing was added.
  if (changed) PlayerLoop::SetPlayerLoop(loop);
}

}  // namespace VentorEngine::detail
