/*
 * Fans a log line out on the calling thread: the public calls pick a level's limit, handler list
 * and tag, and Line does the rest. The handler lists, limits and bound sink sit in one
 * process-wide Facade. Binding and unbinding edit copies of the lists. The sink has its own lock
 * and joins the output list through a delegate that is built anew each time and compares equal.
 * The file mode calls pass straight to LogFileMode.
 */
#include "core/log/NDebug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/log/ConsoleDebug.h"
#include "core/log/internal/LogFileMode.h"
#include "platform/runtime/Clock.h"

namespace Net::Event {
namespace {

constexpr std::string_view kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// A list of handlers replaced whole on every change, so that a line being
// logged keeps the list it loaded. The lock only guards the pointer for the
// moment of a load or a swap; no handler ever runs under it.
template <typename Handler>
class HandlerList {
 public:
  using List = std::vector<Handler>;

  std::shared_ptr<const List> Load() const {
    std::lock_guard guard(lock_);
    return list_;
  }

  void Add(Handler handler) {
    if (!handler) return;
    // Copies the handler instead of moving it, since Change may run the edit again on a newer
    // list.
    Change([&](List& list) {
      list.push_back(handler);
      return true;
    });
  }

  void Remove(const Handler& handler) {
    if (!handler) return;
    Change([&](List& list) {
      // Searches from the back so that the last equal handler goes. A reverse iterator's base is
      // one past its element, hence the step: removing A from A, B, A erases index 2 and leaves A,
      // B.
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
          list.erase(std::next(it).base());
          return true;
        }
      }
      return false;
    });
  }

 private:
  // Builds the next list from the current one and swaps it in if no other
  // change came first, else starts over from the newer list.
  template <typename Edit>
  void Change(Edit edit) {
    // Holding current keeps the old list alive, so its address cannot be reused and an equal
    // pointer at the swap means nothing changed in between.
    auto current = Load();
    while (true) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      if (!edit(*next)) return;
      std::lock_guard guard(lock_);
      if (list_ == current) {
        list_ = std::move(next);
        return;
      }
      // Read under the same lock as the failed comparison; the lock is released before the next
      // copy is made.
      current = list_;
    }
  }

  mutable std::mutex lock_;
  std::shared_ptr<const List> list_;
};

struct Facade {
  HandlerList<NDebug::LogAction> logHandle, warningHandle, errorHandle;
  HandlerList<NDebug::OutputAction> output;
  std::atomic<std::int32_t> logMax{10000}, warningMax{10000}, errorMax{10000};
  std::atomic<std::int32_t> outputMax{300};
  std::mutex debugLock;
  std::shared_ptr<IDebug> debug;
};

// Never destroyed: threads keep logging while the process exits.
Facade& State() {
  static Facade* facade = new Facade;
  return *facade;
}

void Line(const std::atomic<std::int32_t>& limit, const HandlerList<NDebug::LogAction>& handlers,
          std::string_view tagFormat, LogType type, std::string_view message) {
  // The limit is only a switch: 1 and 10000 act alike, and lines are not counted against it.
  if (limit.load(std::memory_order_relaxed) <= 0) return;
  auto bound = handlers.Load();
  auto listeners = State().output.Load();
  const bool heard = (bound && !bound->empty()) || (listeners && !listeners->empty());
  // With an output listener but no handler, no line is formatted. With neither, a Log line is
  // dropped, while a warning or error still enters.
  if ((bound && !bound->empty()) || (!heard && type != LogType::Log)) {
    std::string line =
        Rt::FormatNoThrow(tagFormat, Rt::Clock::Current()->Now().ToString(kTimeFormat), message);
    // Here heard implies a non-empty bound list, since the other way in requires !heard; the loop
    // needs no null check.
    if (heard) {
      for (const auto& handler : *bound) handler(line);
    } else {
      // Nobody listens yet: warnings and errors are not lost silently.
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), stderr);
    }
  }
  // Not reached if a handler threw. The text is copied once because listeners take a std::string.
  if (listeners && !listeners->empty()) {
    std::string text(message);
    Rt::DateTime now = Rt::Clock::Current()->Now();
    for (const auto& listener : *listeners) listener(now, type, text);
  }
}

NDebug::OutputAction OutputOf(const std::shared_ptr<IDebug>& debug) {
  // Two calls for the same sink give equal delegates, as identity is the object and the member;
  // RemoveDebug depends on this. The delegate also shares ownership of the sink.
  return NDebug::OutputAction(debug, &IDebug::Output);
}

}  // namespace

void NDebug::Log(std::string_view message) {
  Line(State().logMax, State().logHandle, "[{0}][Log] {1}", LogType::Log, message);
}

void NDebug::LogWarning(std::string_view message) {
  Line(State().warningMax, State().warningHandle, "[{0}][Warning] {1}", LogType::Warning, message);
}

void NDebug::LogError(std::string_view message) {
  Line(State().errorMax, State().errorHandle, "[{0}][Error] {1}", LogType::Error, message);
}

void NDebug::AddLogHandle(LogAction handler) { State().logHandle.Add(std::move(handler)); }
void NDebug::RemoveLogHandle(const LogAction& handler) { State().logHandle.Remove(handler); }
void NDebug::AddLogWarningHandle(LogAction handler) {
  State().warningHandle.Add(std::move(handler));
}
void NDebug::RemoveLogWarningHandle(const LogAction& handler) {
  State().warningHandle.Remove(handler);
}
void NDebug::AddLogErrorHandle(LogAction handler) { State().errorHandle.Add(std::move(handler)); }
void NDebug::RemoveLogErrorHandle(const LogAction& handler) { State().errorHandle.Remove(handler); }
void NDebug::AddOutput(OutputAction listener) { State().output.Add(std::move(listener)); }
void NDebug::RemoveOutput(const OutputAction& listener) { State().output.Remove(listener); }

void NDebug::BindLogAll(const LogAction& log) { BindLogAll(log, log, log); }

void NDebug::BindLogAll(const LogAction& log, const LogAction& warning, const LogAction& error) {
  AddLogHandle(log);
  AddLogWarningHandle(warning);
  AddLogErrorHandle(error);
}

void NDebug::RemoveLogAll(const LogAction& log) { RemoveLogAll(log, log, log); }

void NDebug::RemoveLogAll(const LogAction& log, const LogAction& warning, const LogAction& error) {
  RemoveLogHandle(log);
  RemoveLogWarningHandle(warning);
  RemoveLogErrorHandle(error);
}

void NDebug::BindDebug(std::shared_ptr<IDebug> debug) {
  // The old sink must leave the output list first, because Debug(debug) overwrites the pointer
  // needed to rebuild its delegate.
  RemoveDebug();
  if (!debug) return;
  Debug(debug);
  AddOutput(OutputOf(debug));
}

void NDebug::RemoveDebug() {
  std::shared_ptr<IDebug> bound;
  {
    std::lock_guard guard(State().debugLock);
    // Taken out under the lock so that two callers cannot both get the same sink.
    bound = std::exchange(State().debug, nullptr);
  }
  if (bound) RemoveOutput(OutputOf(bound));
}

void NDebug::BindConsoleLog() { BindDebug(std::make_shared<ConsoleDebug>()); }
// Unbinds whichever sink is bound, console or not.
void NDebug::RemoveConsoleLog() { RemoveDebug(); }

std::shared_ptr<IDebug> NDebug::Debug() {
  std::lock_guard guard(State().debugLock);
  return State().debug;
}

void NDebug::Debug(std::shared_ptr<IDebug> debug) {
  std::lock_guard guard(State().debugLock);
  State().debug = std::move(debug);
}

std::int32_t NDebug::LogMax() { return State().logMax; }
void NDebug::LogMax(std::int32_t value) { State().logMax = value; }
std::int32_t NDebug::LogWarningMax() { return State().warningMax; }
void NDebug::LogWarningMax(std::int32_t value) { State().warningMax = value; }
std::int32_t NDebug::LogErrorMax() { return State().errorMax; }
void NDebug::LogErrorMax(std::int32_t value) { State().errorMax = value; }
std::int32_t NDebug::LogOutputMax() { return State().outputMax; }
void NDebug::LogOutputMax(std::int32_t value) { State().outputMax = value; }

WriteLogMode NDebug::WriteFileMode() { return detail::LogFileMode::Instance().Mode(); }
void NDebug::WriteFileMode(WriteLogMode value) { detail::LogFileMode::Instance().Mode(value); }
bool NDebug::CreateLogFile() { return detail::LogFileMode::Instance().CreateLogFile(); }

}  // namespace Net::Event
