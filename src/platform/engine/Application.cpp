/*
 * Keeps four process-wide folder paths behind one mutex, and a background flag in a separate
 * atomic. A getter fills its slot from the environment on first use and returns a copy; a setter
 * writes the same slot, so a path set by code wins over the environment from then on.
 */
#include "platform/engine/Application.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace VentorEngine {
namespace {

struct Paths {
  std::mutex lock;
  std::optional<std::string> persistent, streaming, data, config;
};

std::atomic<bool> inBackground{false};

Paths& State() {
  static Paths paths;
  return paths;
}

// The caller must hold the lock, since the slot is read and written here. An unset or empty
// variable selects the fallback, and the result sticks: later changes to the environment are not
// seen.
std::string Resolve(std::optional<std::string>& slot, const char* env, const char* fallback) {
  if (!slot) {
    const char* value = std::getenv(env);
    slot = (value && *value) ? std::string(value) : std::string(fallback);
  }
  return *slot;
}

}  // namespace

std::string Application::persistentDataPath() {
  std::lock_guard guard(State().lock);
  return Resolve(State().persistent, "NET_PERSISTENT_DATA_PATH", "./persistent");
}

std::string Application::streamingAssetsPath() {
  std::lock_guard guard(State().lock);
  return Resolve(State().streaming, "NET_STREAMING_ASSETS_PATH", "./streaming");
}

std::string Application::dataPath() {
  std::lock_guard guard(State().lock);
  return Resolve(State().data, "NET_DATA_PATH", "./data");
}

std::string Application::configPath() {
  std::lock_guard guard(State().lock);
  // Unlike the other slots, this one stays unset when the variable gives nothing, so a later
  // SetPersistentDataPath still moves the configuration path.
  if (!State().config) {
    const char* value = std::getenv("NET_CONFIG_PATH");
    if (value && *value) State().config = std::string(value);
  }
  if (State().config) return *State().config;
  // Calls Resolve directly because persistentDataPath() would lock the same non-recursive mutex
  // again.
  return Resolve(State().persistent, "NET_PERSISTENT_DATA_PATH", "./persistent");
}

void Application::SetPersistentDataPath(std::string path) {
  std::lock_guard guard(State().lock);
  State().persistent = std::move(path);
}

void Application::SetStreamingAssetsPath(std::string path) {
  std::lock_guard guard(State().lock);
  State().streaming = std::move(path);
}

void Application::SetDataPath(std::string path) {
  std::lock_guard guard(State().lock);
  State().data = std::move(path);
}

void Application::SetConfigPath(std::string path) {
  std::lock_guard guard(State().lock);
  if (path.empty())
    State().config.reset();
  else
    State().config = std::move(path);
}

}  // namespace VentorEngine

namespace VentorEngine {

bool Application::runInBackground() { return inBackground.load(); }

void Application::runInBackground(bool value) { inBackground.store(value); }

}  // namespace VentorEngine
