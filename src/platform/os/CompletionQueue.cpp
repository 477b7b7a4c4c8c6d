#include "platform/os/CompletionQueue.h"

#include <cstdlib>
#include <string_view>

#include "platform/os/SocketException.h"
#include "platform/os/internal/EpollCompletionQueue.h"
#include "platform/os/internal/UringCompletionQueue.h"

namespace Net::Os {

std::unique_ptr<CompletionQueue> CompletionQueue::Create(unsigned depth) {
  const char* setting = std::getenv(kBackendSetting);
  if (setting != nullptr && std::string_view(setting) == "epoll")
    return Create(IoBackend::Epoll, depth);
  try {
    return Create(IoBackend::Uring, depth);
  } catch (const SocketException&) {
    // Kernels or sandboxes without io_uring.
    return Create(IoBackend::Epoll, depth);
  }
}

std::unique_ptr<CompletionQueue> CompletionQueue::Create(IoBackend backend, unsigned depth) {
  if (backend == IoBackend::Uring) return std::make_unique<detail::UringCompletionQueue>(depth);
  return std::make_unique<detail::EpollCompletionQueue>();
}

}  // namespace Net::Os
