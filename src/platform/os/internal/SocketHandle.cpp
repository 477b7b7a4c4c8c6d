/*
 * Wraps the IPv4 socket calls around one owned descriptor, with -1 standing for none. Failures
 * become SocketException through ThrowLast, which is called straight after the failing call.
 * Sending, receiving and polling repeat a call that a signal interrupted, and report "would block"
 * or a time-out as an ordinary return value.
 */
#include "platform/os/internal/SocketHandle.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/SocketException.h"

namespace Net::Os::detail {

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
  // Without this check, assigning a handle to itself would close its own descriptor.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    // The source must forget the descriptor, or both destructors would close it.
    other.fd_ = -1;
  }
  return *this;
}

SocketHandle SocketHandle::Open(int type) {
  // SOCK_CLOEXEC sets the flag as the socket is created, leaving no gap in which another thread's
  // fork and exec could inherit it.
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) SocketException::ThrowLast("socket");
  return SocketHandle(fd);
}

void SocketHandle::Close() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    // Makes a second Close do nothing, which matters because the descriptor number may by then
    // belong to another open file.
    fd_ = -1;
  }
}

void SocketHandle::Bind(const IpEndPoint& local) {
  sockaddr_in addr{};
  local.ToSockAddr(addr);
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
    SocketException::ThrowLast("bind " + local.ToString());
}

IpEndPoint SocketHandle::LocalEndPoint() const {
  sockaddr_in addr{};
  // getsockname reads this as the room available and writes back the address length, so it must be
  // set first.
  socklen_t len = sizeof addr;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    SocketException::ThrowLast("getsockname");
  return IpEndPoint::FromSockAddr(addr);
}

IpEndPoint SocketHandle::RemoteEndPoint() const {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    SocketException::ThrowLast("getpeername");
  return IpEndPoint::FromSockAddr(addr);
}

void SocketHandle::SetNonBlocking(bool on) {
  const int flags = ::fcntl(fd_, F_GETFL, 0);
  if (flags < 0) SocketException::ThrowLast("fcntl");
  // Changes one bit and writes the rest back, since F_SETFL replaces all the status flags it can
  // set.
  const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (::fcntl(fd_, F_SETFL, wanted) != 0) SocketException::ThrowLast("fcntl");
}

void SocketHandle::SetIntOption(int level, int name, int value, const char* what) {
  if (::setsockopt(fd_, level, name, &value, sizeof value) != 0) SocketException::ThrowLast(what);
}

int SocketHandle::GetIntOption(int level, int name, const char* what) const {
  int value = 0;
  socklen_t len = sizeof value;
  if (::getsockopt(fd_, level, name, &value, &len) != 0) SocketException::ThrowLast(what);
  return value;
}

int SocketHandle::SendBytes(const std::uint8_t* data, int count, int flags, const char* what) {
  for (;;) {
    const ssize_t sent = ::send(fd_, data, static_cast<std::size_t>(count), flags);
    // A send may take fewer than `count` bytes; the caller has to send the rest.
    if (sent >= 0) return static_cast<int>(sent);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    SocketException::ThrowLast(what);
  }
}

int SocketHandle::ReceiveBytes(std::uint8_t* buffer, int capacity, int flags, const char* what) {
  for (;;) {
    const ssize_t got = ::recv(fd_, buffer, static_cast<std::size_t>(capacity), flags);
    // 0 is passed on as a result: on a stream socket with a non-zero capacity it means the peer
    // finished sending. Only -1 means nothing has arrived yet.
    if (got >= 0) return static_cast<int>(got);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    SocketException::ThrowLast(what);
  }
}

// Examples of the rounding: 1 µs gives 1000 / 1000 = 1 ms, 1500 µs gives 2499 / 1000 = 2 ms, and 0
// stays 0, a check without waiting.
bool SocketHandle::Poll(bool write, std::int64_t timeoutMicroseconds) const {
  pollfd entry{};
  entry.fd = fd_;
  entry.events = write ? POLLOUT : POLLIN;
  // poll counts milliseconds: round a positive wait up so 1 µs still waits.
  const int timeout =
      timeoutMicroseconds < 0 ? -1 : static_cast<int>((timeoutMicroseconds + 999) / 1000);
  for (;;) {
    const int ready = ::poll(&entry, 1, timeout);
    // Also true when poll reports an error or hang-up, which it does without being asked; the next
    // send or receive then shows the cause.
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) SocketException::ThrowLast("poll");
  }
}

}  // namespace Net::Os::detail
