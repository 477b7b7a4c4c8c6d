// The launcher's hub and its log. Every launcher part, and the game's code
// once it is loaded, reaches the settings, the managers and the launcher
// component through MainEntry's static properties, and logs through
// MainEntry::Log, LogWarning and LogError as "pelmoLog=={category}=={text}".
//
// The properties live in one MainEntryContext that the hub points at:
// SetContext swaps in a fresh one (tests make one per test). The properties
// are written on the main thread at start-up and read afterwards; reading
// and swapping the context are safe from any thread, and so are the log
// functions, which never throw.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "launcher/MainEntryContext.h"
#include "launcher/ParamsSettings.h"
#include "platform/engine/LogType.h"
#include "platform/runtime/Format.h"

namespace Main {

class MainEntry {
 public:
  enum class LogCategory : std::int32_t { Framework = 0, Procedure = 1, Resource = 2, NetWork = 3 };

  MainEntry() = default;
  virtual ~MainEntry() = default;
  MainEntry(const MainEntry&) = delete;
  MainEntry& operator=(const MainEntry&) = delete;

  // The current context; one is made on first use. Never null.
  static std::shared_ptr<MainEntryContext> Context();
  // Makes `context` current (a null one is replaced by a fresh context) and
  // returns the previous one.
  static std::shared_ptr<MainEntryContext> SetContext(std::shared_ptr<MainEntryContext> context);

  static std::shared_ptr<::ParamsSettings> ParamsSettings();
  static void ParamsSettings(std::shared_ptr<::ParamsSettings> value);
  static ::ParamsSettings::DeviceGrade CurrDeviceGrade();
  static void CurrDeviceGrade(::ParamsSettings::DeviceGrade value);
  static std::shared_ptr<Main::DownloadManager> Download();
  static void Download(std::shared_ptr<Main::DownloadManager> value);
  static std::shared_ptr<Main::ResourceManager> ResourceManager();
  static void ResourceManager(std::shared_ptr<Main::ResourceManager> value);
  static std::shared_ptr<Main::ClassObjectPool> ClassObjectPool();
  static void ClassObjectPool(std::shared_ptr<Main::ClassObjectPool> value);
  static std::shared_ptr<Main::SysDataMgr> Data();
  static void Data(std::shared_ptr<Main::SysDataMgr> value);
  static std::shared_ptr<Main::HotfixManager> Hotfix();
  static void Hotfix(std::shared_ptr<Main::HotfixManager> value);
  static std::int32_t HttpRetry();
  static void HttpRetry(std::int32_t value);
  static std::int32_t HttpRetryInterval();
  static void HttpRetryInterval(std::int32_t value);
  static MainEntry* Instance();
  static void Instance(MainEntry* value);

  // The message's text form; when at least one argument is given, that text
  // is a composite format filled with the arguments ({0}, {1}, ...). A
  // malformed format or a missing argument leaves the text as it is.
  template <typename Message, typename... Args>
  static void Log(LogCategory category, const Message& message, const Args&... args) noexcept {
    Emit(VentorEngine::LogType::Log, category, message, args...);
  }
  template <typename Message, typename... Args>
  static void LogWarning(LogCategory category, const Message& message,
                         const Args&... args) noexcept {
    Emit(VentorEngine::LogType::Warning, category, message, args...);
  }
  template <typename Message, typename... Args>
  static void LogError(LogCategory category, const Message& message, const Args&... args) noexcept {
    Emit(VentorEngine::LogType::Error, category, message, args...);
  }

  // The same with the arguments as a list (possibly empty).
  static void LogArgs(VentorEngine::LogType level, LogCategory category,
                      const Net::Rt::FormatArg& message,
                      std::span<const Net::Rt::FormatArg> args) noexcept;
  // The line the log functions write, without writing it.
  static std::string LogLine(LogCategory category, const Net::Rt::FormatArg& message,
                             std::span<const Net::Rt::FormatArg> args) noexcept;

 private:
  template <typename Message, typename... Args>
  static void Emit(VentorEngine::LogType level, LogCategory category, const Message& message,
                   const Args&... args) noexcept {
    try {
      const Net::Rt::FormatArg list[] = {Net::Rt::FormatArg(args)..., Net::Rt::FormatArg()};
      LogArgs(level, category, Net::Rt::FormatArg(message),
              std::span<const Net::Rt::FormatArg>(list, sizeof...(Args)));
    } catch (...) {
    }
  }
};

// "Framework", "Procedure", "Resource" or "NetWork"; other values as their
// number.
std::string ToString(MainEntry::LogCategory category);

}  // namespace Main
