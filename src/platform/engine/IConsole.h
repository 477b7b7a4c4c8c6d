// The process console as the console log sink uses it: clear, place the
// cursor, read the cursor row, colour the text, write. Console::Out() gives
// the one in use; tests install a MemoryConsole and read its screen.
// Implementations serialise their own calls; a caller that needs several
// calls to land together (one log line) holds its own lock around them.
#pragma once

#include <string_view>

#include "platform/engine/ConsoleColor.h"

namespace VentorEngine {

class IConsole {
 public:
  virtual ~IConsole() = default;
  virtual void Clear() = 0;
  virtual void SetCursorPosition(int left, int top) = 0;
  virtual int CursorTop() const = 0;
  virtual void SetForegroundColor(ConsoleColor color) = 0;
  virtual void ResetColor() = 0;
  // UTF-8 text; "\r" returns to column 0, "\n" moves to the next row.
  virtual void Write(std::string_view text) = 0;
};

}  // namespace VentorEngine
