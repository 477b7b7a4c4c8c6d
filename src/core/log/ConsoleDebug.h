// The log sink that writes coloured lines to the process console and folds
// repeats: every distinct line (level and text) keeps one row, rewritten in
// place with a growing count, and each new line takes the next free row.
// When more than `count` distinct lines were shown the console is cleared
// and the sink starts over. Output may be called from any thread: calls are
// serialised by the sink's own lock, so lines never interleave.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "containers/MyDictionary.h"
#include "core/log/IDebug.h"
#include "core/log/LogEntity.h"

namespace Net::Event {

class ConsoleDebug : public IDebug {
 public:
  ConsoleDebug() = default;
  ConsoleDebug(const ConsoleDebug&) = delete;
  ConsoleDebug& operator=(const ConsoleDebug&) = delete;

  void Output(const Rt::DateTime& time, LogType log, const std::string& msg) override;

  // Distinct lines kept before the console is cleared; 1000.
  std::atomic<std::int32_t> count{1000};

 private:
  std::mutex lock_;
  System::MyDictionary<std::string, std::shared_ptr<LogEntity>> dic;
  std::int32_t cursorTop = 0;
};

}  // namespace Net::Event
