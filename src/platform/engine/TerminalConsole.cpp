#include "platform/engine/TerminalConsole.h"

#include <algorithm>
#include <string>

namespace VentorEngine {
namespace {

// SGR foreground codes in the console's colour order (it numbers blue 1 and
// red 4, ANSI the other way round).
constexpr int kAnsiForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                     90, 94, 92, 96, 91, 95, 93, 97};

}  // namespace

void TerminalConsole::Emit(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), out_);
  std::fflush(out_);
}

void TerminalConsole::Clear() {
  std::lock_guard guard(lock_);
  Emit("\x1b[2J\x1b[H");
  top_ = 0;
}

void TerminalConsole::SetCursorPosition(int left, int top) {
  std::lock_guard guard(lock_);
  left = std::max(left, 0);
  top = std::max(top, 0);
  Emit("\x1b[" + std::to_string(top + 1) + ";" + std::to_string(left + 1) + "H");
  top_ = top;
}

int TerminalConsole::CursorTop() const {
  std::lock_guard guard(lock_);
  return top_;
}

void TerminalConsole::SetForegroundColor(ConsoleColor color) {
  int index = static_cast<int>(color);
  if (index < 0 || index > 15) return;
  std::lock_guard guard(lock_);
  Emit("\x1b[" + std::to_string(kAnsiForeground[index]) + "m");
}

void TerminalConsole::ResetColor() {
  std::lock_guard guard(lock_);
  Emit("\x1b[39m");
}

void TerminalConsole::Write(std::string_view text) {
  std::lock_guard guard(lock_);
  Emit(text);
  top_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace VentorEngine
