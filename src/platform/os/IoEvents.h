// Readiness kinds of a descriptor as Epoll takes them for interest and
// reports them back, in values of our own so callers need no system header.
// Constants only; any thread.
#pragma once

#include <cstdint>

namespace Net::Os::IoEvents {

inline constexpr std::uint32_t Readable = 1u << 0;
inline constexpr std::uint32_t Writable = 1u << 1;
// Reported only: the peer hung up, or the descriptor has an error pending.
inline constexpr std::uint32_t Hangup = 1u << 2;
inline constexpr std::uint32_t Error = 1u << 3;
// Interest only: report a change once (edge), or once until modified again.
inline constexpr std::uint32_t EdgeTriggered = 1u << 4;
inline constexpr std::uint32_t OneShot = 1u << 5;

}  // namespace Net::Os::IoEvents
