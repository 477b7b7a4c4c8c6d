/*
 * The public log calls funnel through Write, which tests the switch, fetches the current handler
 * under the slot's mutex and calls it once that mutex is released. The fetched shared_ptr keeps
 * the handler alive for the call, even if another thread swaps it out meanwhile. The
 * standard-error handler has a separate mutex, which keeps its own lines whole.
 */
#include "platform/engine/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace VentorEngine {
namespace {

class StandardErrorLogHandler final : public ILogHandler {
 public:
  void LogFormat(LogType logType, std::string_view message) override {
    // The line is built before locking, so the mutex covers only the output. Warning with "disk
    // low" gives "Warning: disk low"; a plain Log line gets no prefix.
    std::string line;
    if (logType != LogType::Log) {
      line += ToString(logType);
      line += ": ";
    }
    line += message;
    line += '\n';
    std::lock_guard guard(lock_);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }

 private:
  std::mutex lock_;
};

struct HandlerSlot {
  std::mutex lock;
  std::shared_ptr<ILogHandler> standard = std::make_shared<StandardErrorLogHandler>();
  std::shared_ptr<ILogHandler> current = standard;
};

std::atomic<bool> enabled{true};

// Never destroyed: threads may still log while the process exits.
HandlerSlot& Slot() {
  static HandlerSlot* slot = new HandlerSlot;
  return *slot;
}

}  // namespace

const char* ToString(LogType type) noexcept {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  // Reached only by a value outside the enumerators, such as an int 9 cast to LogType.
  return "Log";
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(const std::exception& e) {
  Write(LogType::Exception, Net::Rt::Describe(e));
}

std::shared_ptr<ILogHandler> Debug::logHandler() {
  std::lock_guard guard(Slot().lock);
  return Slot().current;
}

std::shared_ptr<ILogHandler> Debug::SetLogHandler(std::shared_ptr<ILogHandler> handler) {
  std::lock_guard guard(Slot().lock);
  auto previous = std::move(Slot().current);
  Slot().current = handler ? std::move(handler) : Slot().standard;
  return previous;
}

// Relaxed order is enough because the flag guards no other data; another thread may notice a
// change slightly late.
bool Debug::LogEnabled() { return enabled.load(std::memory_order_relaxed); }
void Debug::LogEnabled(bool value) { enabled.store(value, std::memory_order_relaxed); }

void Debug::Write(LogType type, std::string_view message) {
  if (!LogEnabled()) return;
  // Called outside the lock so a handler may log or swap handlers itself.
  logHandler()->LogFormat(type, message);
}

}  // namespace VentorEngine
