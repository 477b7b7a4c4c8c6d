// The engine's resource store: the assets built into the game, kept in the
// order the engine lists them. A headless engine has no build step, so the
// host or a test adds the resources it wants listed. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace VentorEngine {

class Resources {
 public:
  // Every resource of the store, of all types, from its root, in the order
  // they were added (a resource added twice is listed twice).
  static std::vector<std::shared_ptr<Object>> LoadAll();

  // Appends a resource to the store (host and tests).
  static void Add(std::shared_ptr<Object> resource);
  // Empties the store (tests).
  static void Clear();
};

}  // namespace VentorEngine
