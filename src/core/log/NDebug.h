// The framework's logging facade. Log, LogWarning and LogError format a line
// with the local time and hand it to the handlers bound for that level, then
// give the time, level and bare text to the output listeners (among them the
// one bound IDebug sink). A level whose limit is 0 or less is silent. While
// neither a handler of its level nor an output listener is bound, a warning
// or error line goes to standard error instead, so that nothing fails
// unseen before the game binds its own handlers.
//
// Everything runs on the calling thread, from any thread. Each handler list
// is replaced whole on every change (compare and swap), so a line in
// progress keeps the list it started with while others bind and unbind, and
// no lock is held while a handler runs. A handler that throws throws out of
// the log call.
//
// The log file mode (WriteFileMode) keeps a dated file open under the
// configuration path, replaced at each local midnight by the "CreateLogFile"
// event of the event thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/log/Delegate.h"
#include "core/log/IDebug.h"
#include "core/log/LogType.h"
#include "core/log/WriteLogMode.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Event {

class NDebug {
 public:
  using LogAction = Delegate<void(const std::string&)>;
  using OutputAction = Delegate<void(const Rt::DateTime&, LogType, const std::string&)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // Any other message is logged by its text form: a caught error as
  // "Kind: message", a null text as the empty text, anything else as the
  // composite formatter shows it.
  template <typename T>
  requires(!std::is_convertible_v<const T&, std::string_view>) static void Log(const T& message) {
    Log(std::string_view(TextOf(message)));
  }
  template <typename T>
  requires(!std::is_convertible_v<const T&, std::string_view>) static void LogWarning(
      const T& message) {
    LogWarning(std::string_view(TextOf(message)));
  }
  template <typename T>
  requires(!std::is_convertible_v<const T&, std::string_view>) static void LogError(
      const T& message) {
    LogError(std::string_view(TextOf(message)));
  }
  static void Log(const char* message) { Log(std::string_view(message ? message : "")); }
  static void LogWarning(const char* message) {
    LogWarning(std::string_view(message ? message : ""));
  }
  static void LogError(const char* message) { LogError(std::string_view(message ? message : "")); }

  // Single handlers: adding appends (twice means called twice); removing
  // takes out the last equal one and ignores one that is not there.
  static void AddLogHandle(LogAction handler);
  static void RemoveLogHandle(const LogAction& handler);
  static void AddLogWarningHandle(LogAction handler);
  static void RemoveLogWarningHandle(const LogAction& handler);
  static void AddLogErrorHandle(LogAction handler);
  static void RemoveLogErrorHandle(const LogAction& handler);
  static void AddOutput(OutputAction listener);
  static void RemoveOutput(const OutputAction& listener);

  static void BindLogAll(const LogAction& log);
  // Each handler that is given (not empty) goes to its own level.
  static void BindLogAll(const LogAction& log, const LogAction& warning, const LogAction& error);
  static void RemoveLogAll(const LogAction& log);
  static void RemoveLogAll(const LogAction& log, const LogAction& warning, const LogAction& error);

  // Binds a sink (unbinding the previous one first) and adds its Output to
  // the listeners.
  static void BindDebug(std::shared_ptr<IDebug> debug);
  static void RemoveDebug();
  // A new ConsoleDebug as the sink.
  static void BindConsoleLog();
  static void RemoveConsoleLog();

  // The bound sink, or null. The setter stores a sink without connecting it.
  static std::shared_ptr<IDebug> Debug();
  static void Debug(std::shared_ptr<IDebug> debug);

  // Limits per level, 10000 at start; 0 or less silences the level.
  static std::int32_t LogMax();
  static void LogMax(std::int32_t value);
  static std::int32_t LogWarningMax();
  static void LogWarningMax(std::int32_t value);
  static std::int32_t LogErrorMax();
  static void LogErrorMax(std::int32_t value);
  // 300 at start; kept, never consulted.
  static std::int32_t LogOutputMax();
  static void LogOutputMax(std::int32_t value);

  // Any mode but None opens a dated log file at once and registers the
  // "CreateLogFile" event that replaces it at each local midnight; None
  // closes it and removes the event.
  static WriteLogMode WriteFileMode();
  static void WriteFileMode(WriteLogMode value);

 private:
  static std::string TextOf(std::nullptr_t) { return {}; }
  template <typename T>
  static std::string TextOf(const T& message) {
    if constexpr (std::is_base_of_v<std::exception, T>)
      return Rt::Describe(message);
    else
      return Rt::FormatNoThrow("{0}", message);
  }

  // Makes the log file for the local time now; always true.
  static bool CreateLogFile();
};

}  // namespace Net::Event
