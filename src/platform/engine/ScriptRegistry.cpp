#include "platform/engine/ScriptRegistry.h"

#include "platform/engine/Debug.h"

namespace VentorEngine {

bool ScriptRegistry::RegisterType(std::string_view fullName, Factory factory) {
  if (fullName.empty() || !factory) return false;
  std::lock_guard guard(lock_);
  if (!factories_.emplace(std::string(fullName), factory).second) return false;
  order_.emplace_back(fullName);
  return true;
}

std::unique_ptr<ScriptObject> ScriptRegistry::CreateInstance(std::string_view fullName) {
  Factory factory = nullptr;
  {
    std::lock_guard guard(lock_);
    const auto it = factories_.find(fullName);
    if (it == factories_.end()) return nullptr;
    factory = it->second;
  }
  return factory();
}

void ScriptRegistry::Log(std::string_view text) { Debug::Log(text); }

bool ScriptRegistry::Contains(std::string_view fullName) const {
  std::lock_guard guard(lock_);
  return factories_.find(fullName) != factories_.end();
}

std::vector<std::string> ScriptRegistry::TypeNames() const {
  std::lock_guard guard(lock_);
  return order_;
}

}  // namespace VentorEngine
