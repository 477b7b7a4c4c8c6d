/*
 * Swaps a private in-memory sink in as the engine's log handler for the lifetime of the capture,
 * with the sink's mutex guarding both writers and readers.
 */
#include "platform/engine/LogCapture.h"

#include "platform/engine/Debug.h"

namespace VentorEngine {

class LogCapture::Sink final : public ILogHandler {
 public:
  void LogFormat(LogType logType, std::string_view message) override {
    std::lock_guard guard(lock);
    lines.push_back({logType, std::string(message)});
  }

  mutable std::mutex lock;
  std::vector<Line> lines;
};

LogCapture::LogCapture()
    : sink_(std::make_shared<Sink>()), previous_(Debug::SetLogHandler(sink_)) {}

// Nested captures must end in reverse order of construction, as each one reinstalls the handler it
// replaced.
LogCapture::~LogCapture() { Debug::SetLogHandler(previous_); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard guard(sink_->lock);
  // The copy is made before the guard releases the lock.
  return sink_->lines;
}

std::vector<std::string> LogCapture::Texts(LogType type) const {
  std::vector<std::string> texts;
  std::lock_guard guard(sink_->lock);
  for (const auto& line : sink_->lines)
    if (line.type == type) texts.push_back(line.text);
  return texts;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
  std::lock_guard guard(sink_->lock);
  for (const auto& line : sink_->lines)
    if (line.type == type && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard guard(sink_->lock);
  sink_->lines.clear();
}

}  // namespace VentorEngine
