/*
 * Opens, binds and listens in the constructor, then hands each accepted descriptor straight to a
 * TcpSocket, which owns it from then on. Accept lets accept4 wait or fail by the socket's mode,
 * while TryAccept polls first and reports an empty queue or a descriptor shortage as a status.
 */
#include "platform/os/TcpListener.h"

#include <sys/socket.h>

#include <cerrno>

#include "platform/os/ExclusivePort.h"
#include "platform/os/SocketException.h"

namespace Net::Os {

TcpListener::TcpListener(const IpEndPoint& local, int backlog)
    : handle_(detail::SocketHandle::Open(SOCK_STREAM)) {
  // Set before Bind, since address options count when the port is bound.
  ExclusivePortOptions(handle_.Fd());
  handle_.Bind(local);
  if (::listen(handle_.Fd(), backlog) != 0) SocketException::ThrowLast("listen");
}

TcpSocket TcpListener::Accept() {
  for (;;) {
    const int fd = ::accept4(handle_.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return TcpSocket(detail::SocketHandle(fd));
    // ECONNABORTED means that one client gave up while queued; the listener is still good, so the
    // next is tried.
    if (errno != EINTR && errno != ECONNABORTED) SocketException::ThrowLast("accept");
  }
}

TcpListener::AcceptStatus TcpListener::TryAccept(std::optional<TcpSocket>& accepted) {
  for (;;) {
    if (!handle_.Poll(false, 0)) return AcceptStatus::None;
    // One accepting thread: what the poll saw is still there to take.
    const int fd = ::accept4(handle_.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      accepted.emplace(TcpSocket(detail::SocketHandle(fd)));
      return AcceptStatus::Accepted;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return AcceptStatus::None;
    if (SocketException::IsDescriptorLimit(errno)) return AcceptStatus::DescriptorLimit;
    SocketException::ThrowLast("accept");
  }
}

}  // namespace Net::Os
