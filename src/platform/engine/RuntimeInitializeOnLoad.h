// The engine's run-on-load hook: start-up methods registered for one of the
// two phases are run by the engine, in registration order, when that phase
// comes (EngineHost::Start runs both). A file registers its method with a
// namespace-scope RuntimeInitializeOnLoad::Method object. Register and Run
// are thread safe; methods run on the thread that calls Run (the main
// thread), outside the registry's lock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/RuntimeInitializeLoadType.h"

namespace VentorEngine {

class RuntimeInitializeOnLoad {
 public:
  // Registers at static initialisation: `RuntimeInitializeOnLoad::Method m{...};`
  struct Method {
    Method(RuntimeInitializeLoadType loadType, std::string name, std::function<void()> method) {
      Register(loadType, std::move(name), std::move(method));
    }
  };

  static void Register(RuntimeInitializeLoadType loadType, std::string name,
                       std::function<void()> method);
  // Runs every method of the phase; a failing one is logged through Debug
  // and the rest still run.
  static void Run(RuntimeInitializeLoadType loadType);
  // Names of the registered methods of a phase, in order.
  static std::vector<std::string> Names(RuntimeInitializeLoadType loadType);
};

}  // namespace VentorEngine
