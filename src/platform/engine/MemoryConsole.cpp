/*
 * Stores text as a grid of cells and tracks a cursor, a current colour and a count of clears.
 * Write advances the cursor and grows the grid as needed, and the readers look into the same grid.
 * Each method takes the one lock for its whole run, so a Write from one thread is never mixed with
 * another's.
 */
#include "platform/engine/MemoryConsole.h"

#include <algorithm>

#include "platform/runtime/Utf.h"

namespace VentorEngine {

void MemoryConsole::Clear() {
  std::lock_guard guard(lock_);
  rows_.clear();
  // The current colour survives a clear; only ResetColor returns it to the default.
  left_ = top_ = 0;
  ++clears_;
}

void MemoryConsole::SetCursorPosition(int left, int top) {
  std::lock_guard guard(lock_);
  left_ = std::max(left, 0);
  top_ = std::max(top, 0);
}

int MemoryConsole::CursorTop() const {
  std::lock_guard guard(lock_);
  return top_;
}

int MemoryConsole::CursorLeft() const {
  std::lock_guard guard(lock_);
  return left_;
}

void MemoryConsole::SetForegroundColor(ConsoleColor color) {
  std::lock_guard guard(lock_);
  color_ = static_cast<int>(color);
}

void MemoryConsole::ResetColor() {
  std::lock_guard guard(lock_);
  color_ = kDefaultColor;
}

void MemoryConsole::Write(std::string_view text) {
  std::u16string units = Net::Rt::Utf8ToUtf16(text);
  std::lock_guard guard(lock_);
  for (char16_t unit : units) {
    if (unit == u'\r') {
      left_ = 0;
      continue;
    }
    // A newline moves the cursor without adding a row: after "ab\n" on an empty console CursorTop
    // is 1 and RowCount still 1.
    if (unit == u'\n') {
      left_ = 0;
      ++top_;
      continue;
    }
    if (static_cast<size_t>(top_) >= rows_.size()) rows_.resize(top_ + 1);
    auto& row = rows_[top_];
    // Writing at column 3 of an empty row makes four cells. The three skipped ones stay unwritten:
    // Row shows them as spaces, ColorAt gives -2.
    if (static_cast<size_t>(left_) >= row.size()) row.resize(left_ + 1);
    row[left_] = Cell{unit, color_, true};
    ++left_;
  }
}

int MemoryConsole::RowCount() const {
  std::lock_guard guard(lock_);
  return static_cast<int>(rows_.size());
}

std::string MemoryConsole::Row(int top) const {
  std::lock_guard guard(lock_);
  if (top < 0 || static_cast<size_t>(top) >= rows_.size()) return {};
  std::u16string units;
  for (const Cell& cell : rows_[top]) units.push_back(cell.ch);
  return Net::Rt::Utf16ToUtf8(units);
}

int MemoryConsole::ColorAt(int left, int top) const {
  std::lock_guard guard(lock_);
  if (top < 0 || static_cast<size_t>(top) >= rows_.size()) return -2;
  const auto& row = rows_[top];
  if (left < 0 || static_cast<size_t>(left) >= row.size() || !row[left].written) return -2;
  return row[left].color;
}

int MemoryConsole::ClearCount() const {
  std::lock_guard guard(lock_);
  return clears_;
}

}  // namespace VentorEngine
