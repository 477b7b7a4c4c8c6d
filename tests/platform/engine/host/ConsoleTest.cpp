/*
 * Checks that text written to an in-memory console can be read back by row, by cell colour and by
 * cursor position, and that the process-wide console and log handler can be swapped and put back.
 * The MemoryConsole tests each use an instance of their own. The Console and LogCapture tests
 * change state shared by the whole process, so they check the way back as well.
 */
#include "platform/engine/MemoryConsole.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Console.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LogCapture.h"

namespace {

using VentorEngine::Console;
using VentorEngine::ConsoleColor;
using VentorEngine::Debug;
using VentorEngine::LogCapture;
using VentorEngine::LogType;
using VentorEngine::MemoryConsole;

TEST(MemoryConsoleTest, WritesRowsAndOverwritesInPlace) {
  MemoryConsole console;
  console.Write("first line\r\n");
  console.Write("second\r\n");
  EXPECT_EQ(console.CursorTop(), 2);
  EXPECT_EQ(console.Row(0), "first line");
  console.SetCursorPosition(0, 0);
  console.Write("FIRST");
  EXPECT_EQ(console.Row(0), "FIRST line");
  EXPECT_EQ(console.CursorTop(), 0);
  EXPECT_EQ(console.CursorLeft(), 5);
  // The second line end put the cursor on row 2, but that row never got text, so it does not
  // count.
  EXPECT_EQ(console.RowCount(), 2);
}

TEST(MemoryConsoleTest, KeepsTheColourOfEachCellAndUtf8Text) {
  MemoryConsole console;
  console.Write("[");
  console.SetForegroundColor(ConsoleColor::Yellow);
  console.Write("警告");
  console.ResetColor();
  console.Write("]");
  EXPECT_EQ(console.Row(0), "[警告]");
  EXPECT_EQ(console.ColorAt(0, 0), MemoryConsole::kDefaultColor);
  // Cells count characters, not UTF-8 bytes: the two yellow ones fill columns 1 and 2, and the
  // closing bracket is in column 3.
  EXPECT_EQ(console.ColorAt(1, 0), 14);
  EXPECT_EQ(console.ColorAt(2, 0), 14);
  EXPECT_EQ(console.ColorAt(3, 0), MemoryConsole::kDefaultColor);
  // Column 4 lies past the last written cell, which reads as -2.
  EXPECT_EQ(console.ColorAt(4, 0), -2);
}

TEST(MemoryConsoleTest, ClearEmptiesTheScreenAndHomesTheCursor) {
  MemoryConsole console;
  console.Write("a\r\nb\r\n");
  console.Clear();
  EXPECT_EQ(console.RowCount(), 0);
  EXPECT_EQ(console.CursorTop(), 0);
  EXPECT_EQ(console.ClearCount(), 1);
  EXPECT_EQ(console.Row(0), "");
}

TEST(ConsoleTest, SetOutInstallsAndRestoresTheConsole) {
  auto memory = std::make_shared<MemoryConsole>();
  auto previous = Console::SetOut(memory);
  Console::Out()->Write("x");
  EXPECT_EQ(memory->Row(0), "x");
  Console::SetOut(previous);
  EXPECT_NE(Console::Out(), memory);
  // Null must still leave a usable console behind Out().
  Console::SetOut(nullptr);
  EXPECT_NE(Console::Out(), nullptr);
}

TEST(LogCaptureTest, CapturesEachLevelAndRestoresThePreviousHandler) {
  auto before = Debug::logHandler();
  {
    // The inner block ends the capture before the handler is compared below.
    LogCapture capture;
    Debug::Log("information");
    Debug::LogWarning("warning");
    Debug::LogError("error");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Texts(LogType::Log), std::vector<std::string>{"information"});
    EXPECT_EQ(capture.Texts(LogType::Warning), std::vector<std::string>{"warning"});
    EXPECT_TRUE(capture.Contains(LogType::Error, "err"));
    // Contains matches part of a text, as "err" does above, but within one level: the error line
    // is not found under Log.
    EXPECT_FALSE(capture.Contains(LogType::Log, "error"));
  }
  EXPECT_EQ(Debug::logHandler(), before);
}

}  // namespace
