/*
 * Connects a stream socket and moves bytes through the SocketHandle it owns. A connect either
 * blocks in Connect or is split: BeginConnect starts it, the caller polls for writability, and
 * FinishConnect collects the result. Send and Receive follow the socket's mode, the Try forms add
 * MSG_DONTWAIT for the one call, and SendAll loops over Send.
 */
#include "platform/os/TcpSocket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/os/SocketException.h"

namespace Net::Os {

TcpSocket::TcpSocket() : handle_(detail::SocketHandle::Open(SOCK_STREAM)) {}

void TcpSocket::Connect(const IpEndPoint& remote) {
  sockaddr_in addr{};
  remote.ToSockAddr(addr);
  for (;;) {
    if (::connect(handle_.Fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return;
    if (errno != EINTR) SocketException::ThrowLast("connect " + remote.ToString());
  }
}

bool TcpSocket::BeginConnect(const IpEndPoint& remote) {
  // FinishConnect does not undo this: the socket stays non-blocking until SetNonBlocking(false).
  handle_.SetNonBlocking(true);
  sockaddr_in addr{};
  remote.ToSockAddr(addr);
  for (;;) {
    if (::connect(handle_.Fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
      return true;
    if (errno == EINPROGRESS) return false;
    if (errno != EINTR) SocketException::ThrowLast("connect " + remote.ToString());
  }
}

void TcpSocket::FinishConnect() {
  int error = 0;
  socklen_t length = sizeof error;
  // Writability alone does not tell success from failure; SO_ERROR holds the outcome, 0 when
  // connected.
  if (::getsockopt(handle_.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
    SocketException::ThrowLast("getsockopt SO_ERROR");
  if (error != 0) throw SocketException(error, "connect");
}

int TcpSocket::Send(const std::uint8_t* data, int count) {
  return handle_.SendBytes(data, count, MSG_NOSIGNAL, "send");
}

void TcpSocket::SendAll(const std::uint8_t* data, int count) {
  int done = 0;
  while (done < count) {
    const int sent = Send(data + done, count - done);
    // -1 means no room now: wait without a time limit, then offer the same bytes again.
    if (sent < 0) {
      handle_.Poll(true, -1);
      continue;
    }
    // If 4 of 10 bytes were taken, the next round offers 6 from data + 4.
    done += sent;
  }
}

int TcpSocket::Receive(std::uint8_t* buffer, int capacity) {
  return handle_.ReceiveBytes(buffer, capacity, 0, "recv");
}

int TcpSocket::TrySend(const std::uint8_t* data, int count) {
  return handle_.SendBytes(data, count, MSG_NOSIGNAL | MSG_DONTWAIT, "send");
}

int TcpSocket::TryReceive(std::uint8_t* buffer, int capacity) {
  return handle_.ReceiveBytes(buffer, capacity, MSG_DONTWAIT, "recv");
}

void TcpSocket::SetNoDelay(bool on) {
  handle_.SetIntOption(IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0, "setsockopt TCP_NODELAY");
}

void TcpSocket::SetSendBufferSize(int bytes) {
  handle_.SetIntOption(SOL_SOCKET, SO_SNDBUF, bytes, "setsockopt SO_SNDBUF");
}

void TcpSocket::SetReceiveBufferSize(int bytes) {
  handle_.SetIntOption(SOL_SOCKET, SO_RCVBUF, bytes, "setsockopt SO_RCVBUF");
}

void TcpSocket::ShutdownSend() {
  // SHUT_WR leaves receiving open, so the peer's remaining bytes can still be read.
  if (::shutdown(handle_.Fd(), SHUT_WR) != 0) SocketException::ThrowLast("shutdown");
}

void TcpSocket::Shutdown() noexcept {
  if (handle_.IsOpen()) ::shutdown(handle_.Fd(), SHUT_RDWR);
}

}  // namespace Net::Os
