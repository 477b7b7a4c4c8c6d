/*
 * Each call finds the row its line already holds, or gives it the next free one, and writes over
 * that row. The dictionary, cursorTop and the console's cursor must agree. One lock therefore
 * covers the lookup, the cursor move and the write.
 */
#include "core/log/ConsoleDebug.h"

#include "platform/engine/Console.h"
#include "platform/runtime/Format.h"

namespace Net::Event {
namespace {

VentorEngine::ConsoleColor ColorOf(LogType log) {
  switch (log) {
    case LogType::Warning:
      return VentorEngine::ConsoleColor::Yellow;
    case LogType::Error:
      return VentorEngine::ConsoleColor::Red;
    case LogType::Log:
      break;
  }
  return VentorEngine::ConsoleColor::Green;
}

}  // namespace

void ConsoleDebug::Output(const Rt::DateTime& time, LogType log, const std::string& msg) {
  auto console = VentorEngine::Console::Out();
  std::lock_guard guard(lock_);
  // Checked before the insert: with count at 1000, the call after the 1001st distinct line clears,
  // even if it repeats a line.
  if (dic.Count() > count.load()) {
    dic.Clear();
    console->Clear();
    cursorTop = 0;
  }
  std::string key(ToString(log));
  key += msg;
  std::shared_ptr<LogEntity> entity;
  if (!dic.TryGetValue(key, entity)) {
    entity = std::make_shared<LogEntity>();
    entity->time = time;
    entity->log = log;
    entity->msg = msg;
    dic.Add(key, entity);
  }
  entity->count = static_cast<std::int32_t>(static_cast<std::uint32_t>(entity->count) + 1u);
  if (entity->row == -1) entity->row = cursorTop;
  console->SetCursorPosition(0, entity->row);
  std::string head = "[";
  head += time.ToString("yyyy-MM-dd HH:mm:ss");
  head += "][";
  console->Write(head);
  console->SetForegroundColor(ColorOf(log));
  console->Write(ToString(log));
  console->ResetColor();
  if (entity->count > 1)
    console->Write(Rt::FormatNoThrow("] ({0}) {1}\r\n", entity->count, msg));
  else
    console->Write(Rt::FormatNoThrow("] {0}\r\n", msg));
  // Rewriting row 0 ends on row 1, so a cursorTop of 5 stays.
  int row = console->CursorTop();
  if (row > cursorTop) cursorTop = row;
}

}  // namespace Net::Event
