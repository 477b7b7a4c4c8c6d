// The two moments at which the engine runs its start-up methods: before the
// first scene loads, and after it has loaded (the default). Plain value type.
#pragma once

namespace VentorEngine {

enum class RuntimeInitializeLoadType : int {
  AfterSceneLoad = 0,
  BeforeSceneLoad = 1,
};

}  // namespace VentorEngine
