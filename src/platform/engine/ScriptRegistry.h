// The engine's table of types that loaded code modules brought, by full
// name: the IModuleHost a module's entry receives, and what object templates
// resolve their type names through. Types are made only from names in this
// table. Thread safe; factories run outside the lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/IModuleHost.h"

namespace VentorEngine {

class ScriptRegistry final : public IModuleHost {
 public:
  bool RegisterType(std::string_view fullName, Factory factory) override;
  std::unique_ptr<ScriptObject> CreateInstance(std::string_view fullName) override;
  // Writes through Debug::Log.
  void Log(std::string_view text) override;

  bool Contains(std::string_view fullName) const;
  // Registered names in registration order.
  std::vector<std::string> TypeNames() const;

 private:
  mutable std::mutex lock_;
  std::map<std::string, Factory, std::less<>> factories_;
  std::vector<std::string> order_;
};

}  // namespace VentorEngine
