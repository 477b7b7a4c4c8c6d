// An IPv4 stream socket that owns its descriptor: connect, or one end handed
// out by TcpListener::Accept; send and receive of byte runs, no-delay,
// readiness polls, shutdown. Blocking unless switched; a non-blocking call
// that would block returns -1. Receive returns 0 when the peer has closed.
// Every other failure throws SocketException with the system's text. Moves,
// never copies.
//
// Threads: one sender and one receiver may use a socket at the same time;
// Close must not race with either.
#pragma once

#include <cstdint>

#include "platform/os/IpEndPoint.h"
#include "platform/os/internal/SocketHandle.h"

namespace Net::Os {

class TcpListener;

class TcpSocket {
 public:
  // Opens an unconnected socket.
  TcpSocket();
  // Takes ownership of a connected descriptor (one a completion accept
  // handed out).
  static TcpSocket Adopt(int fd) { return TcpSocket(detail::SocketHandle(fd)); }
  TcpSocket(TcpSocket&&) noexcept = default;
  TcpSocket& operator=(TcpSocket&&) noexcept = default;

  // Blocking connect.
  void Connect(const IpEndPoint& remote);
  void Bind(const IpEndPoint& local) { handle_.Bind(local); }
  // Starts a connect without waiting (the socket becomes non-blocking):
  // true when it completed at once, false while it is under way (poll for
  // writability, then FinishConnect). A refusal known at once throws.
  bool BeginConnect(const IpEndPoint& remote);
  // After writability: throws SocketException when the connect failed.
  void FinishConnect();
  IpEndPoint LocalEndPoint() const { return handle_.LocalEndPoint(); }
  IpEndPoint RemoteEndPoint() const { return handle_.RemoteEndPoint(); }

  // Bytes taken (possibly fewer than count), or -1 when a non-blocking
  // socket can take none now. A closed peer throws (EPIPE), without SIGPIPE.
  int Send(const std::uint8_t* data, int count);
  // Sends every byte, waiting for room when the socket is non-blocking.
  void SendAll(const std::uint8_t* data, int count);
  // Bytes received (0: the peer closed), or -1 when a non-blocking socket
  // has nothing waiting.
  int Receive(std::uint8_t* buffer, int capacity);
  // As Send and Receive, but never waiting, whatever the socket's mode
  // (MSG_DONTWAIT): -1 when the call would block.
  int TrySend(const std::uint8_t* data, int count);
  int TryReceive(std::uint8_t* buffer, int capacity);

  void SetNonBlocking(bool on) { handle_.SetNonBlocking(on); }
  void SetNoDelay(bool on);
  void SetSendBufferSize(int bytes);
  void SetReceiveBufferSize(int bytes);
  bool Poll(bool write, std::int64_t timeoutMicroseconds) const {
    return handle_.Poll(write, timeoutMicroseconds);
  }
  // Ends the sending direction; the peer reads the end of the stream.
  void ShutdownSend();
  // Ends both directions, so a thread still blocked on the socket or about
  // to use it meets the end, and the descriptor can be closed safely once
  // no thread holds it. A socket the peer already reset is no failure.
  void Shutdown() noexcept;

  bool IsOpen() const { return handle_.IsOpen(); }
  void Close() noexcept { handle_.Close(); }
  int Fd() const { return handle_.Fd(); }

 private:
  friend class TcpListener;
  explicit TcpSocket(detail::SocketHandle handle) : handle_(std::move(handle)) {}

  detail::SocketHandle handle_;
};

}  // namespace Net::Os
