// The reassembly state of one TCP connection: how many chunks the held frame
// has taken (`stack`, 0 = nothing held), the bytes held (`stackIndex`), the
// held frame's length field (`stackCount`, 0 while even its head is
// incomplete) and the growable store of the held bytes. Framing's stream
// reader keeps it within one held frame (PackageSize + head) plus one chunk.
//
// Threads: the receiving thread of its connection only.
#pragma once

#include <cstdint>
#include <vector>

namespace Net::Wire {

struct TcpStreamState {
  std::int32_t stack = 0;
  std::int32_t stackIndex = 0;
  std::int32_t stackCount = 0;
  // The memory stream of the held bytes.
  std::vector<std::uint8_t> StackStream;

  // With an initial capacity of Config::BaseCapacity() bytes.
  TcpStreamState();
  explicit TcpStreamState(std::int32_t capacity);

  // Writes count bytes at offset, growing the store as needed.
  void Write(std::int32_t offset, const std::uint8_t* bytes, std::int32_t count);
  // Drops what is held (the close of a connection).
  void Reset();
};

}  // namespace Net::Wire
