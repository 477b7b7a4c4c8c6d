// The epoll backend of CompletionQueue: operations wait in per-descriptor
// lines (reads and writes apart, each in submission order); a descriptor is
// in the epoll set while it has any, and Reap carries out, without waiting,
// those whose descriptor became ready. An eventfd wakes a waiting Reap for
// cancellations and Stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/os/CompletionQueue.h"
#include "platform/os/Epoll.h"

namespace Net::Os::detail {

class EpollCompletionQueue final : public CompletionQueue {
 public:
  EpollCompletionQueue();
  ~EpollCompletionQueue() override;

  IoBackend Backend() const override { return IoBackend::Epoll; }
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
  enum class Kind : std::uint8_t { Accept, Receive, Send, ReceiveFrom, SendTo };
  struct Operation {
    Kind kind;
    std::uint8_t* buffer;
    int count;
    DatagramRecord* record;
    std::uint64_t userData;
  };
  struct Lines {
    std::deque<Operation> reads;
    std::deque<Operation> writes;
    std::uint32_t interest = 0;
  };

  bool Enqueue(int fd, const Operation& operation);
  // Carries out what fd's lines can do now; caller holds mutex_.
  void Progress(int fd, Lines& lines);
  // Sets fd's epoll interest from its lines, or takes it out when both are
  // empty; caller holds mutex_.
  void UpdateInterest(int fd, Lines& lines);
  void CancelLocked(int fd, Lines& lines);
  int TakeDone(std::span<Completion> out);
  void Wake() noexcept;

  Epoll epoll_;
  int wakeFd_ = -1;
  std::mutex mutex_;
  std::unordered_map<int, Lines> lines_;  // under mutex_
  std::deque<Completion> done_;           // under mutex_
  bool stopping_ = false;                 // under mutex_
  std::atomic<int> inFlight_{0};
};

}  // namespace Net::Os::detail
