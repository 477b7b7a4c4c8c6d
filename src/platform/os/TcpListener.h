// A listening IPv4 stream socket that owns its port (address reuse, no port
// sharing) and hands out accepted connections as TcpSocket. Failures throw
// SocketException with the system's text. Moves, never copies.
//
// Threads: one accepting thread; Poll may run beside it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/IpEndPoint.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/internal/SocketHandle.h"

namespace Net::Os {

class TcpListener {
 public:
  enum class AcceptStatus {
    Accepted,
    // No connection waits now.
    None,
    // Out of descriptors (EMFILE, ENFILE): the connection stays queued, so
    // back off before trying again.
    DescriptorLimit,
  };

  // Binds to local (port 0: an ephemeral port) and listens.
  explicit TcpListener(const IpEndPoint& local, int backlog = 128);
  TcpListener(TcpListener&&) noexcept = default;
  TcpListener& operator=(TcpListener&&) noexcept = default;

  IpEndPoint LocalEndPoint() const { return handle_.LocalEndPoint(); }
  // The next connection (blocking unless switched; a non-blocking listener
  // with none waiting throws EAGAIN's text, so poll first).
  TcpSocket Accept();
  // Never waits (the listener's one accepting thread polls first): a
  // waiting connection goes into `accepted`; other failures throw
  // SocketException.
  AcceptStatus TryAccept(std::optional<TcpSocket>& accepted);
  bool Poll(std::int64_t timeoutMicroseconds) const {
    return handle_.Poll(false, timeoutMicroseconds);
  }
  void SetNonBlocking(bool on) { handle_.SetNonBlocking(on); }
  int Fd() const { return handle_.Fd(); }

  bool IsOpen() const { return handle_.IsOpen(); }
  void Close() noexcept { handle_.Close(); }

 private:
  detail::SocketHandle handle_;
};

}  // namespace Net::Os
