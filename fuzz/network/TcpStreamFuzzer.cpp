// An arbitrary byte stream through the TCP frame reader, cut into chunks at
// points the fuzzer chooses: byte 0 holds the flags (bit 0: MD5 heads),
// byte 1 the number k of cuts, the next k bytes the chunk sizes, the rest is
// the stream. The held frame must stay within PackageSize plus a chunk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/stream/BufferPool.h"
#include "network/wire/Framing.h"
#include "network/wire/TcpStreamState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Net::System::BufferPool;
  using Net::Wire::Framing;
  if (size < 2) return 0;
  const std::size_t cuts = std::min<std::size_t>(data[1], size - 2);
  const std::uint8_t* sizes = data + 2;
  const std::uint8_t* stream = sizes + cuts;
  const std::size_t length = size - 2 - cuts;

  Framing::Hooks hooks;
  hooks.handler = [](Net::Share::RPCModel& model, Net::System::Segment&) {
    volatile std::size_t n = model.Buffer()->size();
    (void)n;
  };
  hooks.revdProgress = [](const Net::Share::RTProgress& p) {
    if (p.progress < 0 || p.progress > 100) std::abort();
  };
  Framing framing(Framing::Transport::Tcp, hooks);
  framing.MD5CRC(data[0] & 1);
  framing.PackageSize = 1 << 16;
  Net::Wire::TcpStreamState state(64);
  std::size_t at = 0;
  for (std::size_t i = 0; at < length; ++i) {
    const std::size_t n =
        i < cuts ? std::min<std::size_t>(sizes[i] + 1u, length - at) : length - at;
    Net::System::SegmentPtr chunk = BufferPool::Take(static_cast<std::int32_t>(n));
    std::copy(stream + at, stream + at + n, chunk->Buffer->begin());
    chunk->Count = static_cast<std::int32_t>(n);
    framing.ResolveBuffer(state, chunk);
    BufferPool::Push(chunk);
    if (state.StackStream.size() > static_cast<std::size_t>(framing.PackageSize) + 21 + 256)
      std::abort();
    at += n;
  }
  return 0;
}
