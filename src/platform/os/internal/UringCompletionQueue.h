// The io_uring backend of CompletionQueue (liburing). Submissions share the
// ring under one lock; Reap reads the completion ring, which needs no lock
// beside them as long as the kernel takes wait arguments (IORING_FEAT_EXT_ARG,
// required at start).
#pragma once

#include <liburing.h>

#include <atomic>
#include <mutex>

#include "platform/os/CompletionQueue.h"

namespace Net::Os::detail {

class UringCompletionQueue final : public CompletionQueue {
 public:
  // SocketException when the ring cannot start.
  explicit UringCompletionQueue(unsigned depth);
  ~UringCompletionQueue() override;

  IoBackend Backend() const override { return IoBackend::Uring; }
  bool SubmitAccept(int listenFd, std::uint64_t userData) override;
  bool SubmitReceive(int fd, std::uint8_t* buffer, int capacity, std::uint64_t userData) override;
  bool SubmitSend(int fd, const std::uint8_t* data, int count, std::uint64_t userData) override;
  bool SubmitReceiveFrom(int fd, DatagramRecord& record, std::uint64_t userData) override;
  bool SubmitSendTo(int fd, DatagramRecord& record, std::uint64_t userData) override;
  void Cancel(int fd) override;
  int Reap(std::span<Completion> out, int timeoutMilliseconds) override;
  void Stop() override;
  int InFlight() const override { return inFlight_.load(std::memory_order_acquire); }

 private:
  // Takes a submission entry, lets `prepare` fill it, tags and submits it.
  // Caller holds submitMutex_.
  // Hands the queued entries to the kernel. Caller holds submitMutex_.
  void SubmitQueued();
  template <typename Prepare>
  void SubmitLocked(std::uint64_t userData, Prepare&& prepare);
  template <typename Prepare>
  bool SubmitOperation(std::uint64_t userData, Prepare&& prepare);

  io_uring ring_{};
  std::mutex submitMutex_;
  bool stopping_ = false;  // under submitMutex_
  std::atomic<int> inFlight_{0};
};

}  // namespace Net::Os::detail
