/*
 * Stores axis values and held keys in one process-wide state without a lock, which is why its use
 * is confined to one thread.
 */
#include "platform/engine/Input.h"

#include <map>
#include <set>
#include <string>

namespace VentorEngine {
namespace {

struct State {
  // The transparent comparator std::less<> lets GetAxis search with a string_view without building
  // a std::string; only SetAxis allocates a key.
  std::map<std::string, float, std::less<>> axes;
  std::set<KeyCode> held;
};

State& Current() {
  static State* state = new State;
  return *state;
}

}  // namespace

float Input::GetAxis(std::string_view axisName) {
  const auto& axes = Current().axes;
  auto it = axes.find(axisName);
  return it == axes.end() ? 0.0f : it->second;
}

bool Input::GetKey(KeyCode key) { return Current().held.count(key) != 0; }

void Input::SetAxis(std::string_view axisName, float value) {
  Current().axes.insert_or_assign(std::string(axisName), value);
}

void Input::SetKey(KeyCode key, bool held) {
  if (held)
    Current().held.insert(key);
  else
    Current().held.erase(key);
}

void Input::Reset() {
  Current().axes.clear();
  Current().held.clear();
}

}  // namespace VentorEngine
