// The engine's log output: Log, LogWarning and LogError hand one line to the
// process-wide log handler. The default handler writes "Warning: text" style
// lines to standard error; a host or a test replaces it with SetLogHandler
// (LogCapture does so for the length of a scope). LogEnabled is the engine
// logger's master switch: off, every line is dropped before the handler.
// Thread safe: the handler is swapped under a lock and called outside it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/ILogHandler.h"
#include "platform/engine/LogType.h"

namespace VentorEngine {

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  // A failure caught by the engine itself (an update function that threw).
  static void LogException(const std::exception& e);

  // The handler in use (never null).
  static std::shared_ptr<ILogHandler> logHandler();
  // Installs a handler (null restores the standard-error one) and returns
  // the previous one.
  static std::shared_ptr<ILogHandler> SetLogHandler(std::shared_ptr<ILogHandler> handler);

  // The logger's enable switch (on at start); callers that build a line only
  // for the log test it first.
  static bool LogEnabled();
  static void LogEnabled(bool value);

 private:
  static void Write(LogType type, std::string_view message);
};

}  // namespace VentorEngine
