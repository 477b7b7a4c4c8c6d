/*
 * Holds the one current MainEntryContext behind a mutex and gives out its fields through generated
 * accessors. Each accessor calls Context() afresh, so two calls in a row may see different
 * contexts if SetContext runs between them. The log functions do not touch the hub: LogLine builds
 * the text and LogArgs picks the engine log call for its level.
 */
#include "launcher/MainEntry.h"

#include <mutex>

#include "platform/engine/Debug.h"

namespace Main {
namespace {

struct Hub {
  std::mutex lock;
  std::shared_ptr<MainEntryContext> current;
};

// Never destroyed: the game's threads may still log while the process exits.
Hub& TheHub() {
  static Hub* hub = new Hub;
  return *hub;
}

}  // namespace

std::shared_ptr<MainEntryContext> MainEntry::Context() {
  Hub& hub = TheHub();
  std::lock_guard guard(hub.lock);
  // Made under the lock, so two threads arriving first still get the same context.
  if (!hub.current) hub.current = std::make_shared<MainEntryContext>();
  // Returned as a shared_ptr copy, so a caller's context outlives a swap made meanwhile.
  return hub.current;
}

// The old context leaves through the return value, so it is not destroyed while the mutex is held.
// The result is null when no context had been made yet.
std::shared_ptr<MainEntryContext> MainEntry::SetContext(std::shared_ptr<MainEntryContext> context) {
  if (!context) context = std::make_shared<MainEntryContext>();
  Hub& hub = TheHub();
  std::lock_guard guard(hub.lock);
  std::swap(hub.current, context);
  return context;
}

// The hub's mutex is held only while the context pointer is fetched, not while the field is read
// or written. That is why the fields must be set at start-up, before other threads read them.
#define MAIN_ENTRY_PROPERTY(Type, Name)              \
  Type MainEntry::Name() { return Context()->Name; } \
  void MainEntry::Name(Type value) { Context()->Name = std::move(value); }

// Types are written with :: or Main:: because inside the class the bare name means the accessor
// function.
MAIN_ENTRY_PROPERTY(std::shared_ptr<::ParamsSettings>, ParamsSettings)
MAIN_ENTRY_PROPERTY(::ParamsSettings::DeviceGrade, CurrDeviceGrade)
MAIN_ENTRY_PROPERTY(std::shared_ptr<Main::DownloadManager>, Download)
MAIN_ENTRY_PROPERTY(std::shared_ptr<Main::ResourceManager>, ResourceManager)
MAIN_ENTRY_PROPERTY(std::shared_ptr<Main::ClassObjectPool>, ClassObjectPool)
MAIN_ENTRY_PROPERTY(std::shared_ptr<Main::SysDataMgr>, Data)
MAIN_ENTRY_PROPERTY(std::shared_ptr<Main::HotfixManager>, Hotfix)
MAIN_ENTRY_PROPERTY(std::int32_t, HttpRetry)
MAIN_ENTRY_PROPERTY(std::int32_t, HttpRetryInterval)
MAIN_ENTRY_PROPERTY(MainEntry*, Instance)

#undef MAIN_ENTRY_PROPERTY

std::string ToString(MainEntry::LogCategory category) {
  switch (category) {
    case MainEntry::LogCategory::Framework:
      return "Framework";
    case MainEntry::LogCategory::Procedure:
      return "Procedure";
    case MainEntry::LogCategory::Resource:
      return "Resource";
    case MainEntry::LogCategory::NetWork:
      return "NetWork";
  }
  return std::to_string(static_cast<std::int32_t>(category));
}

std::string MainEntry::LogLine(LogCategory category, const Net::Rt::FormatArg& message,
                               std::span<const Net::Rt::FormatArg> args) noexcept {
  try {
    std::string text = message.Render({});
    // Without arguments the text is not treated as a format, so braces in it stay as they are.
    // With them, category Resource, "size {0}" and 7 give "pelmoLog==Resource==size 7".
    if (!args.empty()) text = Net::Rt::FormatArgsNoThrow(text, args);
    std::string line = "pelmoLog==";
    line += ToString(category);
    line += "==";
    line += text;
    return line;
  } catch (...) {
    // If rendering throws, the line keeps only the category's number, such as "pelmoLog==2==" for
    // Resource.
    return "pelmoLog==" + std::to_string(static_cast<std::int32_t>(category)) + "==";
  }
}

void MainEntry::LogArgs(VentorEngine::LogType level, LogCategory category,
                        const Net::Rt::FormatArg& message,
                        std::span<const Net::Rt::FormatArg> args) noexcept {
  try {
    const std::string line = LogLine(category, message, args);
    switch (level) {
      case VentorEngine::LogType::Warning:
        VentorEngine::Debug::LogWarning(line);
        break;
      // Assert and Exception have no call of their own here and go out as errors.
      case VentorEngine::LogType::Error:
      case VentorEngine::LogType::Assert:
      case VentorEngine::LogType::Exception:
        VentorEngine::Debug::LogError(line);
        break;
      default:
        VentorEngine::Debug::Log(line);
        break;
    }
  } catch (...) {
  }
}

}  // namespace Main
