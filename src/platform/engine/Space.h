// The space a translation or rotation is given in: the world's axes or the
// object's own, with the engine's numbers. A plain value; any thread.
#pragma once

namespace VentorEngine {

enum class Space : int {
  World = 0,
  Self = 1,
};

}  // namespace VentorEngine
