/*
 * Collects the lines NDebug logs during the object's lifetime, under a lock, and hands out copies,
 * whole or as bare text.
 */
#include "core/support/LogRecorder.h"

namespace Net::Test {
namespace {

// "[t][Tag] hi" gives "hi"; a line without that shape is returned whole.
std::string TextOf(const std::string& line) {
  // "[yyyy-MM-dd HH:mm:ss][Tag] text": the text follows the first "] " after
  // the second "[".
  auto tagEnd = line.find("] ", line.find('[', 1));
  return tagEnd == std::string::npos ? line : line.substr(tagEnd + 2);
}

}  // namespace

LogRecorder::LogRecorder()
    : handler_([this](const std::string& line) {
        std::lock_guard guard(lock_);
        lines_.push_back(line);
      }) {
  Net::Event::NDebug::BindLogAll(handler_);
}

// Unbinds the handler before the members it uses through this are destroyed.
LogRecorder::~LogRecorder() { Net::Event::NDebug::RemoveLogAll(handler_); }

std::vector<std::string> LogRecorder::Lines() const {
  std::lock_guard guard(lock_);
  return lines_;
}

std::vector<std::string> LogRecorder::Texts() const {
  std::vector<std::string> texts;
  // Lines() returns a copy, so the lock is free during parsing.
  for (const auto& line : Lines()) texts.push_back(TextOf(line));
  return texts;
}

int LogRecorder::CountStartingWith(const std::string& prefix) const {
  int count = 0;
  for (const auto& text : Texts())
    if (text.rfind(prefix, 0) == 0) ++count;
  return count;
}

}  // namespace Net::Test
