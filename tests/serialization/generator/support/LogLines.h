// Collects the lines logged at one level while it lives.
#pragma once

#include <string>
#include <vector>

#include "core/log/NDebug.h"

namespace GeneratorTest {

class LogLines {
 public:
  enum class Level { Log, Error };

  // The handler captures this object, so the object must stay where it is; that is why copying is
  // deleted below.
  explicit LogLines(Level level)
      : level_(level), handler_([this](const std::string& line) { lines.push_back(line); }) {
    if (level_ == Level::Log)
      Net::Event::NDebug::AddLogHandle(handler_);
    else
      Net::Event::NDebug::AddLogErrorHandle(handler_);
  }
  // Takes the handler off the same list the constructor put it on. Left registered, it would be
  // called with a pointer to a dead object on the next logged line.
  ~LogLines() {
    if (level_ == Level::Log)
      Net::Event::NDebug::RemoveLogHandle(handler_);
    else
      Net::Event::NDebug::RemoveLogErrorHandle(handler_);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // Whether some line holds the text.
  bool Has(const std::string& text) const {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // In the order logged; a test may read it directly.
  std::vector<std::string> lines;

 private:
  Level level_;
  Net::Event::NDebug::LogAction handler_;
};

}  // namespace GeneratorTest
