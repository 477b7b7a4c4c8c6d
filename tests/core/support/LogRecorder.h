// Test helper: binds one handler to all three log levels for its lifetime
// and keeps the lines it received, with the time and tag stripped by Texts.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/log/NDebug.h"

namespace Net::Test {

class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // Whole lines, "[time][Tag] text".
  std::vector<std::string> Lines() const;
  // The texts after "[time][Tag] ".
  std::vector<std::string> Texts() const;
  // Lines whose text starts with the prefix.
  int CountStartingWith(const std::string& prefix) const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  Net::Event::NDebug::LogAction handler_;
};

}  // namespace Net::Test
