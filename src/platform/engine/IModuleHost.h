// What the engine hands a code module's entry function
//     extern "C" int NetModuleMain(void* host);
// (see Net::Os::CodeModule): `host` points at an IModuleHost. The module
// registers the types it brings under their full names, may make instances
// of types other modules registered, and writes to the engine's log. A
// module may keep the pointer: the host outlives every loaded module.
//
// Header only, so a module compiles against it without linking the engine.
// Implementations are thread safe.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/ScriptObject.h"

namespace VentorEngine {

class IModuleHost {
 public:
  using Factory = std::unique_ptr<ScriptObject> (*)();

  virtual ~IModuleHost() = default;
  // Registers a type by full name ("Tarnwick.GameEntry"); false when the
  // name is taken or empty, or the factory is null.
  virtual bool RegisterType(std::string_view fullName, Factory factory) = 0;
  // A new instance of a registered type, or null when no module registered
  // the name.
  virtual std::unique_ptr<ScriptObject> CreateInstance(std::string_view fullName) = 0;
  // One line in the engine's log.
  virtual void Log(std::string_view text) = 0;
};

}  // namespace VentorEngine
