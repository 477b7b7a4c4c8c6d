// Base of the objects a code module's types make: the engine creates them
// by type name from an object template (ObjectTemplate), after the modules
// that register those names are loaded. A module derives from it and
// registers a factory with the IModuleHost its entry receives.
//
// Header only, so a module compiles against it without linking the engine.
// Called on the engine's main thread.
#pragma once

namespace VentorEngine {

class ScriptObject {
 public:
  virtual ~ScriptObject() = default;
  // Runs once, right after the object and its siblings of the same template
  // are made.
  virtual void Awake() {}
};

}  // namespace VentorEngine
