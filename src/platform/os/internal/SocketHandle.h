// The owned descriptor under every socket type: closes it once, moves, never
// copies, and holds the calls the socket types share (options, poll, local
// and remote address). One thread at a time per socket, except Poll and the
// option readers, which may run beside a blocked call of another thread.
#pragma once

#include <cstdint>

#include "platform/os/IpEndPoint.h"

namespace Net::Os::detail {

class SocketHandle {
 public:
  SocketHandle() = default;
  explicit SocketHandle(int fd) : fd_(fd) {}
  ~SocketHandle() { Close(); }
  SocketHandle(SocketHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  SocketHandle& operator=(SocketHandle&& other) noexcept;
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;

  // A new IPv4 socket of the type (SOCK_DGRAM, SOCK_STREAM), close-on-exec.
  static SocketHandle Open(int type);

  int Fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close() noexcept;

  void Bind(const IpEndPoint& local);
  IpEndPoint LocalEndPoint() const;
  IpEndPoint RemoteEndPoint() const;
  void SetNonBlocking(bool on);
  void SetIntOption(int level, int name, int value, const char* what);
  int GetIntOption(int level, int name, const char* what) const;
  // send/recv on the connected socket: the count, or -1 when the call would
  // block (a non-blocking socket, or MSG_DONTWAIT); other failures throw
  // with `what`.
  int SendBytes(const std::uint8_t* data, int count, int flags, const char* what);
  int ReceiveBytes(std::uint8_t* buffer, int capacity, int flags, const char* what);
  // Waits up to timeoutMicroseconds (negative: for ever) for the socket to
  // become readable (or writable); false on time-out.
  bool Poll(bool write, std::int64_t timeoutMicroseconds) const;

 private:
  int fd_ = -1;
};

}  // namespace Net::Os::detail
