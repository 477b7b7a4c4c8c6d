#include "platform/engine/RuntimeInitializeOnLoad.h"

#include <mutex>

#include "platform/engine/Debug.h"

namespace VentorEngine {
namespace {

struct Entry {
  RuntimeInitializeLoadType loadType;
  std::string name;
  std::function<void()> method;
};

struct Registry {
  std::mutex lock;
  std::vector<Entry> entries;
};

Registry& Methods() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

void RuntimeInitializeOnLoad::Register(RuntimeInitializeLoadType loadType, std::string name,
                                       std::function<void()> method) {
  if (!method) return;
  std::lock_guard guard(Methods().lock);
  Methods().entries.push_back({loadType, std::move(name), std::move(method)});
}

void RuntimeInitializeOnLoad::Run(RuntimeInitializeLoadType loadType) {
  std::vector<Entry> phase;
  {
    std::lock_guard guard(Methods().lock);
    for (const auto& entry : Methods().entries)
      if (entry.loadType == loadType) phase.push_back(entry);
  }
  for (const auto& entry : phase) {
    try {
      entry.method();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("Unknown exception in start-up method " + entry.name);
    }
  }
}

std::vector<std::string> RuntimeInitializeOnLoad::Names(RuntimeInitializeLoadType loadType) {
  std::vector<std::string> names;
  std::lock_guard guard(Methods().lock);
  for (const auto& entry : Methods().entries)
    if (entry.loadType == loadType) names.push_back(entry.name);
  return names;
}

}  // namespace VentorEngine
