#include "core/Config.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/NDebug.h"
#include "core/VentorSynchronizationContext.h"
#include "core/internal/ConfigReset.h"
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

std::string_view Trim(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// True or False in any letter case; anything else is true unless it is "0".
bool ParseFlag(std::string_view value) {
  std::string lower = Lower(Trim(value));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return value != "0";
}

// A signed 32-bit decimal with an optional sign; none when it is not one.
std::optional<std::int32_t> ParseInt32(std::string_view value) {
  value = Trim(value);
  bool negative = false;
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  if (value.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), magnitude);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
  if (magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  std::int64_t signedValue = negative ? -static_cast<std::int64_t>(magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(signedValue);
}

// Splits text the way the platform reads lines: at "\r\n", "\n" or "\r".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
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
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Rt::IOException(Rt::FormatNoThrow("Could not read the file '{0}'.", path));
  std::ostringstream content;
  content << file.rdbuf();
  for (const std::string& line : SplitLines(content.str())) {
    if (line.find('{') != std::string::npos) {
      Save();
      return;
    }
    size_t first = line.find('=');
    if (first == std::string::npos) continue;
    std::string key = Lower(Trim(std::string_view(line).substr(0, first)));
    std::string_view value = std::string_view(line).substr(first + 1);
    value = value.substr(0, value.find('='));
    value = Trim(value.substr(0, value.find('#')));
    if (key == "usememorystream") {
      state.useMemoryStream = ParseFlag(value);
    } else if (key == "basecapacity") {
      if (auto capacity = ParseInt32(value)) {
        state.baseCapacity = *capacity;
      } else {
        Event::NDebug::LogWarning(Rt::FormatNoThrow(
            "网络配置文件{0}的baseCapacity值无效:{1}, 使用默认值{2}", path, value,
            state.baseCapacity.load()));
      }
    } else if (key == "mainthreadtick") {
      state.mainThreadTick = ParseFlag(value);
    }
  }
}

void Config::Save() {
  Settings& state = State();
  std::string text;
  text += Rt::FormatNoThrow("useMemoryStream={0}#使用运行内存作为缓冲区? 否则使用文件流作为缓冲区\n",
                            state.useMemoryStream.load());
  text += Rt::FormatNoThrow("baseCapacity={0}#当客户端连接时分配的初始缓冲区大小\n",
                            state.baseCapacity.load());
  text += Rt::FormatNoThrow("mainThreadTick={0}#在主线程处理所有网络功能? 否则会在多线程进行\n",
                            state.mainThreadTick.load());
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
