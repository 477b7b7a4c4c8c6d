/*
 * Sends and receives one datagram per call on the descriptor its SocketHandle owns. The calls that
 * name a peer run their own loops here: a signal repeats the call, a would-block gives -1, and
 * other errors throw. Send and Receive go through the handle's shared byte functions instead.
 * ReceiveFrom and TryReceiveFrom share one loop and differ only in the flag they pass.
 */
#include "platform/os/UdpSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/os/SocketException.h"

namespace Net::Os {

namespace {

// Reads errno, so it must follow the failed call with nothing in between.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

UdpSocket::UdpSocket() : handle_(detail::SocketHandle::Open(SOCK_DGRAM)) {}

void UdpSocket::Bind(const IpEndPoint& local) { handle_.Bind(local); }

void UdpSocket::Connect(const IpEndPoint& remote) {
  sockaddr_in addr{};
  remote.ToSockAddr(addr);
  // For a datagram socket this only records the peer; nothing is sent, so success does not show
  // that anyone listens.
  if (::connect(handle_.Fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
    SocketException::ThrowLast("connect " + remote.ToString());
}

int UdpSocket::SendTo(const std::uint8_t* data, int count, const IpEndPoint& remote) {
  sockaddr_in addr{};
  remote.ToSockAddr(addr);
  for (;;) {
    const ssize_t sent = ::sendto(handle_.Fd(), data, static_cast<std::size_t>(count), 0,
                                  reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (sent >= 0) return static_cast<int>(sent);
    if (errno == EINTR) continue;
    if (WouldBlock()) return -1;
    SocketException::ThrowLast("sendto " + remote.ToString());
  }
}

int UdpSocket::Send(const std::uint8_t* data, int count) {
  return handle_.SendBytes(data, count, 0, "send");
}

int UdpSocket::ReceiveFrom(std::uint8_t* buffer, int capacity, IpEndPoint& remote) {
  return ReceiveFromFlags(buffer, capacity, remote, 0);
}

int UdpSocket::TryReceiveFrom(std::uint8_t* buffer, int capacity, IpEndPoint& remote) {
  return ReceiveFromFlags(buffer, capacity, remote, MSG_DONTWAIT);
}

int UdpSocket::ReceiveFromFlags(std::uint8_t* buffer, int capacity, IpEndPoint& remote, int flags) {
  for (;;) {
    sockaddr_in addr{};
    // recvfrom overwrites the length, so it is set anew on each try.
    socklen_t len = sizeof addr;
    const ssize_t got = ::recvfrom(handle_.Fd(), buffer, static_cast<std::size_t>(capacity), flags,
                                   reinterpret_cast<sockaddr*>(&addr), &len);
    // remote changes only here; on -1 the caller's value stays. A count of 0 can be an empty
    // datagram, not a closed peer.
    if (got >= 0) {
      remote = IpEndPoint::FromSockAddr(addr);
      return static_cast<int>(got);
    }
    if (errno == EINTR) continue;
    if (WouldBlock()) return -1;
    SocketException::ThrowLast("recvfrom");
  }
}

int UdpSocket::Receive(std::uint8_t* buffer, int capacity) {
  return handle_.ReceiveBytes(buffer, capacity, "recv");
}

void UdpSocket::SetReceiveBufferSize(int bytes) {
  handle_.SetIntOption(SOL_SOCKET, SO_RCVBUF, bytes, "setsockopt SO_RCVBUF");
}

void UdpSocket::SetSendBufferSize(int bytes) {
  handle_.SetIntOption(SOL_SOCKET, SO_SNDBUF, bytes, "setsockopt SO_SNDBUF");
}

}  // namespace Net::Os
