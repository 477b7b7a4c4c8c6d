#include "core/helpers/Config.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/helpers/internal/ConfigReset.h"
#include "core/helpers/internal/NetworkConfigFile.h"
#include "core/helpers/internal/TextFile.h"
#include "core/log/NDebug.h"
#include "core/timing/VentorSynchronizationContext.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Config {
namespace {

constexpr std::string_view kFileName = "/network.config";

struct Settings {
  std::atomic<bool> init{false};
  std::atomic<bool> useMemoryStream{true};
  std::atomic<std::int32_t> baseCapacity{1024};
  std::atomic<bool> mainThreadTick{false};
  std::mutex dataPathLock;
  std::string dataPath;
  // Keeps two writers from interleaving their lines in the file.
  std::mutex fileLock;
};

Settings& State() {
  static Settings* settings = new Settings;
  return *settings;
}

std::string FilePath() { return Config::ConfigPath() + std::string(kFileName); }

}  // namespace

void Config::Init() {
  Settings& state = State();
  // Set before reading, so a failed read is not retried.
  if (state.init.exchange(true)) return;
  std::string path = FilePath();
  std::error_code exists;
  if (!std::filesystem::exists(path, exists)) {
    Save();
    return;
  }
  const std::string content = detail::ReadTextFile(path);
  detail::NetworkConfigValues values{state.useMemoryStream, state.baseCapacity,
                                     state.mainThreadTick};
  const detail::NetworkConfigRead read = detail::ParseNetworkConfig(content, values);
  state.useMemoryStream = values.useMemoryStream;
  state.baseCapacity = values.baseCapacity;
  state.mainThreadTick = values.mainThreadTick;
  // A value that is not a number keeps the default: start-up goes on.
  for (const std::string& bad : read.badCapacities)
    Event::NDebug::LogWarning(
        Rt::FormatNoThrow("网络配置文件{0}的baseCapacity值无效:{1}", path, bad));
  if (read.rewrite) Save();
}

void Config::Save() {
  Settings& state = State();
  const std::string text = detail::RenderNetworkConfig(
      {state.useMemoryStream, state.baseCapacity, state.mainThreadTick});
  std::filesystem::path path = FilePath();
  std::lock_guard guard(state.fileLock);
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file)
    throw Rt::IOException(Rt::FormatNoThrow("Could not write the file '{0}'.", path.string()));
}

bool Config::UseMemoryStream() {
  Init();
  return State().useMemoryStream;
}

void Config::UseMemoryStream(bool value) {
  State().useMemoryStream = value;
  Save();
}

std::int32_t Config::BaseCapacity() {
  Init();
  return State().baseCapacity;
}

void Config::BaseCapacity(std::int32_t value) {
  if (State().baseCapacity.exchange(value) == value) return;
  Save();
}

bool Config::MainThreadTick() {
  Init();
  return State().mainThreadTick;
}

void Config::MainThreadTick(bool value) {
  if (State().mainThreadTick.exchange(value) == value) return;
  Save();
}

std::string Config::BasePath() {
  return Ventor::VentorSynchronizationContext::Get(
      [] { return VentorEngine::Application::persistentDataPath(); });
}

std::string Config::ConfigPath() {
  return Ventor::VentorSynchronizationContext::Get(
      [] { return VentorEngine::Application::configPath(); });
}

std::string Config::DataPath() {
  Settings& state = State();
  {
    std::lock_guard guard(state.dataPathLock);
    if (!state.dataPath.empty()) return state.dataPath;
  }
  // Asked outside the lock: the main thread may be asking at the same time.
  std::string path = Ventor::VentorSynchronizationContext::Get(
      [] { return VentorEngine::Application::dataPath(); });
  std::lock_guard guard(state.dataPathLock);
  if (state.dataPath.empty()) state.dataPath = path;
  return state.dataPath;
}

}  // namespace Net::Config

namespace Net::Config::detail {

void ResetConfig() {
  auto& state = State();
  state.useMemoryStream = true;
  state.baseCapacity = 1024;
  state.mainThreadTick = false;
  {
    std::lock_guard guard(state.dataPathLock);
    state.dataPath.clear();
  }
  state.init = false;
}

}  // namespace Net::Config::detail
