/*
 * Creates, fills and empties the byte store in which a partial frame waits for later chunks.
 */
#include "network/wire/TcpStreamState.h"

#include <cstring>

#include "core/helpers/Config.h"

namespace Net::Wire {

TcpStreamState::TcpStreamState() : TcpStreamState(Config::Config::BaseCapacity()) {}

TcpStreamState::TcpStreamState(std::int32_t capacity) {
  StackStream.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
}

void TcpStreamState::Write(std::int32_t offset, const std::uint8_t* bytes, std::int32_t count) {
  const std::size_t end = static_cast<std::size_t>(offset) + static_cast<std::size_t>(count);
  // The store only grows here: 4 bytes at offset 2 need size 6, while a write inside it keeps the
  // tail.
  if (StackStream.size() < end) StackStream.resize(end);
  if (count > 0) std::memmove(StackStream.data() + offset, bytes, static_cast<std::size_t>(count));
}

void TcpStreamState::Reset() {
  // The counters and the store are emptied together, so no count outlives its bytes.
  stack = stackIndex = stackCount = 0;
  StackStream.clear();
}

}  // namespace Net::Wire
