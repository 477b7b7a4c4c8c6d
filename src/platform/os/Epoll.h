// An epoll set that owns its descriptor: descriptors join it with an
// interest (IoEvents) and a 64-bit tag of the caller's, and Wait hands back
// the tags of those that became ready. A receive thread keeps one over its
// players' sockets and waits on it instead of polling each socket.
// Failures throw SocketException with the system's text. Moves, never
// copies.
//
// Threads: Add, Modify and Remove may run beside a Wait of another thread
// (the waiting thread then sees the change); Close must not race with any.
#pragma once

#include <cstdint>
#include <span>

namespace Net::Os {

struct EpollEvent {
  std::uint64_t UserData = 0;
  // IoEvents bits.
  std::uint32_t Events = 0;
};

class Epoll {
 public:
  Epoll();
  ~Epoll() { Close(); }
  Epoll(Epoll&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Epoll& operator=(Epoll&& other) noexcept;
  Epoll(const Epoll&) = delete;
  Epoll& operator=(const Epoll&) = delete;

  // REQUIRES: fd is open and not in the set (Add), in the set (Modify).
  void Add(int fd, std::uint32_t interest, std::uint64_t userData);
  void Modify(int fd, std::uint32_t interest, std::uint64_t userData);
  // Leaves the set; a descriptor not in it (or closed already) is no failure.
  void Remove(int fd) noexcept;

  // Waits up to timeoutMilliseconds (0: no wait, negative: for ever) for
  // ready descriptors and writes at most out.size() of them. Returns how
  // many; 0 on time-out, and also when a signal cut the wait short, so a
  // caller that loops sees an early, empty return and waits again.
  int Wait(std::span<EpollEvent> out, int timeoutMilliseconds);

  bool IsOpen() const { return fd_ >= 0; }
  void Close() noexcept;
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace Net::Os
