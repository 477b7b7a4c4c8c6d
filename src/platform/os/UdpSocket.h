// An IPv4 datagram socket that owns its descriptor: bind, optional connect,
// send and receive of whole datagrams, readiness polls and buffer sizes.
// Blocking unless switched; a non-blocking call that would block returns -1
// instead of a count. Every other failure throws SocketException with the
// system's text. Moves, never copies.
//
// Threads: one sender and one receiver may use a socket at the same time;
// Close must not race with either.
#pragma once

#include <cstdint>

#include "platform/os/IpEndPoint.h"
#include "platform/os/internal/SocketHandle.h"

namespace Net::Os {

class UdpSocket {
 public:
  // Opens the socket (unbound).
  UdpSocket();
  UdpSocket(UdpSocket&&) noexcept = default;
  UdpSocket& operator=(UdpSocket&&) noexcept = default;

  void Bind(const IpEndPoint& local);
  // Fixes the peer: Send and Receive then talk to it alone.
  void Connect(const IpEndPoint& remote);
  IpEndPoint LocalEndPoint() const { return handle_.LocalEndPoint(); }

  // Bytes sent, or -1 when a non-blocking socket cannot take the datagram.
  int SendTo(const std::uint8_t* data, int count, const IpEndPoint& remote);
  int Send(const std::uint8_t* data, int count);
  // Bytes received into buffer (a longer datagram is cut), or -1 when a
  // non-blocking socket has nothing waiting.
  int ReceiveFrom(std::uint8_t* buffer, int capacity, IpEndPoint& remote);
  // The same without waiting, whatever the socket's mode (MSG_DONTWAIT):
  // -1 when nothing is waiting, so threads sharing a socket never block on
  // a datagram another one took.
  int TryReceiveFrom(std::uint8_t* buffer, int capacity, IpEndPoint& remote);
  int Receive(std::uint8_t* buffer, int capacity);

  void SetNonBlocking(bool on) { handle_.SetNonBlocking(on); }
  void SetReceiveBufferSize(int bytes);
  void SetSendBufferSize(int bytes);
  // True once readable (writable) within the wait; negative waits for ever.
  bool Poll(bool write, std::int64_t timeoutMicroseconds) const {
    return handle_.Poll(write, timeoutMicroseconds);
  }

  bool IsOpen() const { return handle_.IsOpen(); }
  void Close() noexcept { handle_.Close(); }
  int Fd() const { return handle_.Fd(); }

 private:
  int ReceiveFromFlags(std::uint8_t* buffer, int capacity, IpEndPoint& remote, int flags);

  detail::SocketHandle handle_;
};

}  // namespace Net::Os
