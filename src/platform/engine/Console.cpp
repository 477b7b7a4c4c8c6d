/*
 * Keeps one process-wide console pointer behind a mutex and hands out shared_ptr copies, so a
 * console replaced through SetOut lives on until its last user lets go.
 */
#include "platform/engine/Console.h"

#include <mutex>

#include "platform/engine/TerminalConsole.h"

namespace VentorEngine {
namespace {

struct ConsoleSlot {
  std::mutex lock;
  std::shared_ptr<IConsole> terminal = std::make_shared<TerminalConsole>();
  // Must stay declared after terminal: members initialise in declaration order and this one copies
  // it.
  std::shared_ptr<IConsole> current = terminal;
};

// Never destroyed: a sink may still write while the process exits.
ConsoleSlot& Slot() {
  static ConsoleSlot* slot = new ConsoleSlot;
  return *slot;
}

}  // namespace

std::shared_ptr<IConsole> Console::Out() {
  std::lock_guard guard(Slot().lock);
  return Slot().current;
}

std::shared_ptr<IConsole> Console::SetOut(std::shared_ptr<IConsole> console) {
  std::lock_guard guard(Slot().lock);
  auto previous = std::move(Slot().current);
  Slot().current = console ? std::move(console) : Slot().terminal;
  return previous;
}

}  // namespace VentorEngine
