// The failure of a socket call: the system's error number and its text
// (strerror), with the managed kind's name for "Kind: message" log lines.
// Thrown by UdpSocket, TcpSocket, TcpListener and IpEndPoint.
#pragma once

#include <string>

#include "platform/runtime/Exceptions.h"

namespace Net::Os {

class SocketException : public Rt::Exception {
 public:
  // The message is "<what>: <system text>".
  SocketException(int errorCode, const std::string& what);
  int ErrorCode() const noexcept { return errorCode_; }
  // The process or the system is out of descriptors (EMFILE, ENFILE): an
  // accept loop backs off instead of spinning on the waiting connection.
  bool IsDescriptorLimit() const noexcept { return IsDescriptorLimit(errorCode_); }
  static bool IsDescriptorLimit(int errorCode) noexcept;
  const char* KindName() const noexcept override { return "System.Net.Sockets.SocketException"; }

  // Throws for the current errno.
  [[noreturn]] static void ThrowLast(const std::string& what);

 private:
  int errorCode_;
};

}  // namespace Net::Os
