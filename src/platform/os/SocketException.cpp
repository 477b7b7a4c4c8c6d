/*
 * Builds the exception's message from the caller's text and strerror's, keeping the number for
 * tests such as the descriptor limit.
 */
#include "platform/os/SocketException.h"

#include <cerrno>
#include <cstring>

namespace Net::Os {

SocketException::SocketException(int errorCode, const std::string& what)
    : Rt::Exception(what + ": " + std::strerror(errorCode)), errorCode_(errorCode) {}

bool SocketException::IsDescriptorLimit(int errorCode) noexcept {
  // EMFILE is the process's limit, ENFILE the whole system's.
  return errorCode == EMFILE || errorCode == ENFILE;
}

void SocketException::ThrowLast(const std::string& what) { throw SocketException(errno, what); }

}  // namespace Net::Os
