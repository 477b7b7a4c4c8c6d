// A log handler that keeps every engine log line in memory, for tests and
// tools that need to read what was logged. Constructing one installs it as
// the engine's handler; destroying it puts the previous handler back.
// Captures from any thread; Lines() and Contains() may run at the same time.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ILogHandler.h"
#include "platform/engine/LogType.h"

namespace VentorEngine {

class LogCapture {
 public:
  struct Line {
    LogType type;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // Texts of the lines of one type, in the order logged.
  std::vector<std::string> Texts(LogType type) const;
  // Whether any line of the type contains the fragment.
  bool Contains(LogType type, std::string_view fragment) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
  std::shared_ptr<ILogHandler> previous_;
};

}  // namespace VentorEngine
