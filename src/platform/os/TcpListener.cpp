#include "platform/os/TcpListener.h"

#include <sys/socket.h>

#include <cerrno>

#include "platform/os/ExclusivePort.h"
#include "platform/os/SocketException.h"

namespace Net::Os {

TcpListener::TcpListener(const IpEndPoint& local, int backlog)
    : handle_(detail::SocketHandle::Open(SOCK_STREAM)) {
  ExclusivePortOptions(handle_.Fd());
  handle_.Bind(local);
  if (::listen(handle_.Fd(), backlog) != 0) SocketException::ThrowLast("listen");
}

TcpSocket TcpListener::Accept() {
  for (;;) {
    const int fd = ::accept4(handle_.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return TcpSocket(detail::SocketHandle(fd));
    if (errno != EINTR && errno != ECONNABORTED) SocketException::ThrowLast("accept");
  }
}

}  // namespace Net::Os
