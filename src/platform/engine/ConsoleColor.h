// The process console's sixteen foreground colours, in the console's own
// numbering (10 green, 12 red, 14 yellow). Plain value type; any thread.
#pragma once

namespace VentorEngine {

enum class ConsoleColor : int {
  Black = 0,
  DarkBlue = 1,
  DarkGreen = 2,
  DarkCyan = 3,
  DarkRed = 4,
  DarkMagenta = 5,
  DarkYellow = 6,
  Gray = 7,
  DarkGray = 8,
  Blue = 9,
  Green = 10,
  Cyan = 11,
  Red = 12,
  Magenta = 13,
  Yellow = 14,
  White = 15,
};

}  // namespace VentorEngine
