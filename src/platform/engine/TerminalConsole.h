// The console on standard output, driven with ANSI escape sequences. The
// terminal cannot be asked where its cursor is, so the row is tracked from
// what was written since the last Clear (row 0 is the top of the screen).
// Thread safe.
#pragma once

#include <cstdio>
#include <mutex>

#include "platform/engine/IConsole.h"

namespace VentorEngine {

class TerminalConsole final : public IConsole {
 public:
  explicit TerminalConsole(std::FILE* out = stdout) : out_(out) {}

  void Clear() override;
  void SetCursorPosition(int left, int top) override;
  int CursorTop() const override;
  void SetForegroundColor(ConsoleColor color) override;
  void ResetColor() override;
  void Write(std::string_view text) override;

 private:
  void Emit(std::string_view bytes);

  std::FILE* out_;
  mutable std::mutex lock_;
  int top_ = 0;
};

}  // namespace VentorEngine
