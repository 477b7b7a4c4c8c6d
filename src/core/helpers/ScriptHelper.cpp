#include "core/helpers/ScriptHelper.h"

#include <memory>
#include <mutex>

#include "core/helpers/PersistHelper.h"

namespace Net::Helper {
namespace {

constexpr const char* kFileName = "sourceCodeTextPoint.json";

struct State {
  std::mutex lock;
  std::unique_ptr<const ScriptHelper::Map> cache;
};

State& Shared() {
  static State* state = new State;
  return *state;
}

}  // namespace

const ScriptHelper::Map& ScriptHelper::Cache() {
  State& state = Shared();
  std::lock_guard guard(state.lock);
  if (!state.cache)
    state.cache = std::make_unique<const Map>(PersistHelper::Deserialize<Map>(kFileName));
  return *state.cache;
}

void ScriptHelper::ClearCache() {
  State& state = Shared();
  std::lock_guard guard(state.lock);
  state.cache.reset();
}

}  // namespace Net::Helper
