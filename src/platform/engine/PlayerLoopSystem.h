// One step of the engine's player loop: the type that identifies it, the
// function the engine calls for it each frame (may be empty) and the steps
// nested under it, run after it in order. Plain value type.
#pragma once

#include <functional>
#include <typeindex>
#include <vector>

namespace VentorEngine {

struct PlayerLoopSystem {
  std::type_index type = typeid(void);
  std::function<void()> updateDelegate;
  std::vector<PlayerLoopSystem> subSystemList;
};

}  // namespace VentorEngine
