// Test helpers for the reliable-UDP kernel: kernel packets written by hand
// (so tests can send what no kernel would) and a recorder of what a kernel
// hands to OnSender.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "network/share/ILumo.h"

namespace Net::Test {

using Bytes = std::vector<std::uint8_t>;

// The compact integer: count byte, then the low bytes up to the highest
// non-zero one.
inline void AppendCompact(Bytes& out, std::uint32_t value) {
  std::uint8_t n = 0;
  while (n < 4 && (value >> (8 * n)) != 0) ++n;
  out.push_back(n);
  for (std::uint8_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline Bytes FramePacket(std::uint32_t package, std::int32_t index, std::int32_t length,
                         const Bytes& data) {
  Bytes out{2};
  AppendCompact(out, package);
  AppendCompact(out, static_cast<std::uint32_t>(index));
  AppendCompact(out, static_cast<std::uint32_t>(length));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline Bytes AckPacket(std::uint32_t package, std::int32_t index, std::int32_t length) {
  Bytes out{4};
  AppendCompact(out, package);
  AppendCompact(out, static_cast<std::uint32_t>(index));
  AppendCompact(out, static_cast<std::uint32_t>(length));
  return out;
}

// `size` bytes that differ from package to package and place to place.
inline Bytes Pattern(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<std::uint8_t>((i * 131 + seed * 7919 + (i >> 8)) & 0xFF);
  return out;
}

inline Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Every package delivered so far, as arrays, appended to `into`; the
// segments go back to the pool. Returns `into`.
inline std::vector<Bytes>& DrainInto(Share::ILumo& kernel, std::vector<Bytes>& into) {
  System::SegmentPtr segment;
  while (int n = kernel.Receive(segment)) {
    into.emplace_back(segment->Buffer->begin(), segment->Buffer->begin() + n);
    System::BufferPool::Push(segment);
  }
  return into;
}

inline std::vector<Bytes> Drain(Share::ILumo& kernel) {
  std::vector<Bytes> out;
  return DrainInto(kernel, out);
}

// Binds itself to a kernel's OnSender and keeps every packet.
struct SentPackets {
  std::vector<Bytes> packets;

  explicit SentPackets(Share::ILumo& kernel) {
    kernel.OnSender([this](const System::SharedBytes& p) { packets.push_back(*p); });
  }
  std::size_t Count(std::uint8_t code) const {
    std::size_t n = 0;
    for (const Bytes& p : packets) n += !p.empty() && p[0] == code;
    return n;
  }
  std::vector<Bytes> Take() { return std::exchange(packets, {}); }
};

}  // namespace Net::Test
