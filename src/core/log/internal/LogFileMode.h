// State of the logging facade's file mode: the mode, the open dated log file
// and the id of the "CreateLogFile" timer event that replaces the file at
// each local midnight. NDebug::WriteFileMode forwards here. The setter may
// run on any thread and the timer's run on the event thread; the state is
// guarded by its own lock, never held while logging or registering events.
#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>

#include "core/log/WriteLogMode.h"

namespace Net::Event::detail {

class LogFileMode {
 public:
  static LogFileMode& Instance();

  WriteLogMode Mode() const;
  void Mode(WriteLogMode value);

  // Closes the open file and opens the one named by the local time now,
  // under ConfigPath/Log/yyyy/MM. Failures are logged. Always true.
  bool CreateLogFile();

  // The open file's path, or empty (for tests and tools).
  std::string OpenPath() const;
  // The "CreateLogFile" event's id, or 0.
  std::int32_t EventId() const;

 private:
  LogFileMode() = default;
  // Milliseconds from now to the next local midnight. After a run of the
  // timer, a moment just before midnight counts as midnight itself.
  static std::uint64_t MillisecondsToMidnight(bool afterRun);

  mutable std::mutex lock_;
  WriteLogMode mode_ = WriteLogMode::None;
  std::ofstream file_;
  std::string path_;
  std::int32_t eventId_ = 0;
};

}  // namespace Net::Event::detail
