// A console that keeps its screen in memory: a grid of cells, each one UTF-16
// code unit with the colour it was written in. Tests install it with
// Console::SetOut and read rows and colours back. Thread safe.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/IConsole.h"

namespace VentorEngine {

class MemoryConsole final : public IConsole {
 public:
  // Colour of a cell written without a colour set.
  static constexpr int kDefaultColor = -1;

  void Clear() override;
  void SetCursorPosition(int left, int top) override;
  int CursorTop() const override;
  void SetForegroundColor(ConsoleColor color) override;
  void ResetColor() override;
  void Write(std::string_view text) override;

  // Rows written so far (the last row holding any cell, plus one).
  int RowCount() const;
  // The text of a row as UTF-8, without trailing unwritten cells; empty for
  // a row never written.
  std::string Row(int top) const;
  // Colour number of the cell, or kDefaultColor; -2 past the written cells.
  int ColorAt(int left, int top) const;
  int CursorLeft() const;
  // How often Clear ran.
  int ClearCount() const;

 private:
  struct Cell {
    char16_t ch = u' ';
    int color = kDefaultColor;
    bool written = false;
  };

  mutable std::mutex lock_;
  std::vector<std::vector<Cell>> rows_;
  int left_ = 0;
  int top_ = 0;
  int color_ = kDefaultColor;
  int clears_ = 0;
};

}  // namespace VentorEngine
