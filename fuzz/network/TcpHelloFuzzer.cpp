// The first bytes of a TCP connection cut into reads at points the fuzzer
// chooses: byte 0 holds the flags (bit 0: MD5 heads), byte 1 the number k
// of cuts, the next k bytes the read sizes, the rest is the stream. The
// hello read over the cuts must equal the hello read in one piece, its
// remainder must be the stream's tail, and that tail then goes through the
// frame reader over the same cuts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/stream/BufferPool.h"
#include "network/server/TcpHelloReader.h"
#include "network/wire/Framing.h"
#include "network/wire/TcpStreamState.h"

namespace {

using Net::Server::TcpHelloReader;

// Every read at the same tick: no deadline passes between them.
constexpr std::uint32_t kTick = 500;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The read sizes: the cut sizes in turn, then the rest at once.
template <typename Each>
void ForEachRead(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> sizes,
                 Each each) {
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    const std::size_t n = i < sizes.size()
                              ? std::min<std::size_t>(sizes[i] + 1u, stream.size() - at)
                              : stream.size() - at;
    each(stream.subspan(at, n));
    at += n;
  }
}

void ReadFrames(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> sizes,
                bool md5) {
  using Net::System::BufferPool;
  Net::Wire::Framing::Hooks hooks;
  hooks.handler = [](Net::Share::RPCModel&, Net::System::Segment&) {};
  Net::Wire::Framing framing(Net::Wire::Framing::Transport::Tcp, hooks);
  framing.MD5CRC(md5);
  framing.PackageSize = 1 << 16;
  Net::Wire::TcpStreamState state(64);
  ForEachRead(stream, sizes, [&](std::span<const std::uint8_t> read) {
    Net::System::SegmentPtr chunk = BufferPool::Take(static_cast<std::int32_t>(read.size()));
    std::copy(read.begin(), read.end(), chunk->Buffer->begin());
    chunk->Count = static_cast<std::int32_t>(read.size());
    framing.ResolveBuffer(state, chunk);
    BufferPool::Push(chunk);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t cuts = std::min<std::size_t>(data[1], size - 2);
  const std::span<const std::uint8_t> sizes(data + 2, cuts);
  const std::span<const std::uint8_t> stream(data + 2 + cuts, size - 2 - cuts);

  TcpHelloReader whole(0);
  whole.Feed(stream, kTick);
  TcpHelloReader split(0);
  ForEachRead(stream, sizes, [&](std::span<const std::uint8_t> read) { split.Feed(read, kTick); });
  // The token wait ends alike for both.
  whole.Poll(kTick + TcpHelloReader::kTokenWaitMs);
  split.Poll(kTick + TcpHelloReader::kTokenWaitMs);

  Check(whole.State() == split.State());
  if (whole.State() != TcpHelloReader::Status::Complete) return 0;
  Check(whole.UserId() == split.UserId() && whole.HasToken() == split.HasToken());
  Check(!whole.HasToken() || whole.GetToken() == split.GetToken());
  const std::span<const std::uint8_t> rest = whole.Remainder();
  Check(std::ranges::equal(rest, split.Remainder()));
  Check(rest.size() <= stream.size() && std::ranges::equal(rest, stream.last(rest.size())));
  ReadFrames(rest, sizes, data[0] & 1);
  return 0;
}
