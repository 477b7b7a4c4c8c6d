/*
 * Keeps a dated log file open while the mode is on and replaces it through a timer event that
 * resets its own delay after each run. Setting the mode decides under the lock what has to change,
 * then acts on that decision once the lock is released. The first file and the timer's later ones
 * come from the same CreateLogFile call, which publishes the path only after a successful open.
 */
#include "core/log/internal/LogFileMode.h"

#include <filesystem>

#include "core/helpers/Config.h"
#include "core/log/NDebug.h"
#include "core/log/internal/FailureText.h"
#include "core/timing/ThreadManager.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"

namespace Net::Event::detail {

LogFileMode& LogFileMode::Instance() {
  // Never deleted, so the `this` captured by the timer callback stays valid during static
  // destruction.
  static LogFileMode* mode = new LogFileMode;
  return *mode;
}

WriteLogMode LogFileMode::Mode() const {
  std::lock_guard guard(lock_);
  return mode_;
}

std::string LogFileMode::OpenPath() const {
  std::lock_guard guard(lock_);
  return path_;
}

std::int32_t LogFileMode::EventId() const {
  std::lock_guard guard(lock_);
  return eventId_;
}

void LogFileMode::Mode(WriteLogMode value) {
  bool open = false;
  bool close = false;
  std::int32_t removeId = 0;
  {
    std::lock_guard guard(lock_);
    mode_ = value;
    // A registered timer counts as active even without a file, so after a failed open another
    // non-None value does not register a second event. Going from Log to Error while active
    // changes only mode_.
    const bool active = file_.is_open() || eventId_ != 0;
    if (!active && value != WriteLogMode::None) {
      open = true;
    } else if (active && value == WriteLogMode::None) {
      // Also when the file could not be opened: the timer must not go on
      // making files once the mode is off.
      close = true;
      if (file_.is_open()) file_.close();
      path_.clear();
      // Taking the id and zeroing it in one locked step means a second switch to None finds
      // nothing left to remove.
      removeId = std::exchange(eventId_, 0);
    }
  }
  if (open) {
    CreateLogFile();
    // Invoke gets seconds, while timeMax in the callback is set in milliseconds: at 23:59:00 this
    // is 60000 ms, hence 60.0.
    float seconds = static_cast<float>(static_cast<double>(MillisecondsToMidnight(false)) / 1000.0);
    std::int32_t id = System::ThreadManager::Invoke("CreateLogFile", seconds, [this] {
      bool result = CreateLogFile();
      // The next run falls at the next midnight, whatever the length of the
      // day that just began.
      std::int32_t self = EventId();
      if (auto event = System::ThreadManager::Event().GetEvent(self))
        event->timeMax = MillisecondsToMidnight(true);
      return result;
    });
    std::lock_guard guard(lock_);
    eventId_ = id;
  }
  if (close && removeId != 0) System::ThreadManager::Event().RemoveEvent(removeId);
}

bool LogFileMode::CreateLogFile() {
  try {
    // Read once, so folder and file name agree even when a month ends during the call. 5 March
    // 2024 at 00:00:00 gives Log/2024/03/20240305000000.txt.
    Rt::DateTime now = Rt::Clock::Current()->Now();
    std::filesystem::path folder = std::filesystem::path(Config::Config::ConfigPath()) / "Log" /
                                   Rt::Format("{0:D4}", now.Year()) /
                                   Rt::Format("{0:D2}", now.Month());
    std::filesystem::create_directories(folder);
    std::string name = Rt::Format("{0}{1:D2}{2:D2}{3:D2}{4:D2}{5:D2}.txt", now.Year(), now.Month(),
                                  now.Day(), now.Hour(), now.Minute(), now.Second());
    std::string path = (folder / name).string();
    // The guard lives inside the try block, so a throw releases the lock before the handler logs.
    std::lock_guard guard(lock_);
    if (file_.is_open()) file_.close();
    path_.clear();
    // Append mode keeps earlier content when two opens fall in the same second and so share a
    // name.
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_) {
      file_.close();
      throw Rt::IOException(Rt::FormatNoThrow("Could not open the log file '{0}'.", path));
    }
    file_.seekp(0, std::ios::end);
    path_ = path;
  } catch (...) {
    NDebug::LogError(Core::detail::FailureText(std::current_exception()));
  }
  return true;
}

std::uint64_t LogFileMode::MillisecondsToMidnight(bool afterRun) {
  Rt::DateTime now = Rt::Clock::Current()->Now();
  // The scheduler's float due times can fire a run a hair before midnight;
  // it must not make a second file moments later.
  constexpr std::int64_t kTicksPerMillisecond = 10'000;
  constexpr std::int64_t kTicksPerDay = 86'400'000LL * kTicksPerMillisecond;
  constexpr std::int64_t kTolerance = 1000 * kTicksPerMillisecond;
  std::int64_t ticks = now.Ticks + (afterRun ? kTolerance : 0);
  // The division drops the time of day, so exactly midnight yields a full day, not 0. A run at
  // 23:59:59.500 counts as 00:00:00.500 with the tolerance and gets 86,400,500 ms; without it the
  // result would be 500 ms.
  std::int64_t midnight = (ticks / kTicksPerDay + 1) * kTicksPerDay;
  return static_cast<std::uint64_t>((midnight - now.Ticks) / kTicksPerMillisecond);
}

}  // namespace Net::Event::detail
