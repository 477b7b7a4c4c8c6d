/*
 * Hands operations straight to the kernel through io_uring and translates its completion entries
 * for the caller. Each submission fills one ring entry, tags it with the caller's userData and
 * submits it at once, all under submitMutex_. Reap matches nothing up: it copies tag and result,
 * and drops entries with the reserved tag, which belong to cancellations. inFlight_ counts only
 * the caller's operations, and the destructor relies on it to know when the kernel is done with
 * them.
 */
#include "platform/os/internal/UringCompletionQueue.h"

#include <sys/socket.h>

#include <cerrno>
#include <thread>

#include "platform/os/SocketException.h"
#include "platform/os/internal/DatagramHeader.h"

namespace Net::Os::detail {

namespace {

// Completions may pile up far beyond the submission ring (one receive per
// socket stays armed), so the completion ring is larger.
constexpr unsigned kCompletionsPerEntry = 8;
// A busy ring is tried again this many times before a submission fails.
constexpr int kBusyRetries = 10'000;
// Destruction waits out operations in flight this many times 100 ms at most.
constexpr int kDrainRounds = 50;

}  // namespace

UringCompletionQueue::UringCompletionQueue(unsigned depth) {
  io_uring_params params{};
  // With this flag the kernel takes the completion ring's size from cq_entries; a depth of 256
  // asks for 2048 completions.
  params.flags = IORING_SETUP_CQSIZE;
  params.cq_entries = depth * kCompletionsPerEntry;
  const int result = io_uring_queue_init_params(depth, &ring_, &params);
  if (result < 0) throw SocketException(-result, "io_uring_queue_init");
  // Without this feature liburing carries out a timed wait by queuing a timeout entry, so Reap
  // would touch the submission ring without submitMutex_.
  if ((params.features & IORING_FEAT_EXT_ARG) == 0) {
    // The destructor does not run when a constructor throws, so the ring is released here.
    io_uring_queue_exit(&ring_);
    throw SocketException(ENOSYS, "io_uring wait arguments");
  }
}

UringCompletionQueue::~UringCompletionQueue() {
  Stop();
  Completion scratch[64];
  // The kernel may still use callers' buffers until their operations complete, so their
  // completions are collected before the ring goes. 50 rounds of 100 ms limit this to about 5
  // seconds.
  for (int round = 0; round < kDrainRounds && InFlight() > 0; ++round) Reap(scratch, 100);
  io_uring_queue_exit(&ring_);
}

void UringCompletionQueue::SubmitQueued() {
  for (int busy = 0;;) {
    const int submitted = io_uring_submit(&ring_);
    if (submitted >= 0) return;
    // Busy: completions wait to be reaped, which a completion thread does
    // without this lock. A submitter that is itself the only reaper would
    // wait for ever: it gets the failure instead.
    if ((submitted == -EAGAIN || submitted == -EBUSY) && ++busy < kBusyRetries) {
      std::this_thread::yield();
      continue;
    }
    if (submitted != -EINTR) throw SocketException(-submitted, "io_uring_submit");
  }
}

template <typename Prepare>
void UringCompletionQueue::SubmitLocked(std::uint64_t userData, Prepare&& prepare) {
  // Null means no free entry; submitting the queued ones makes room.
  io_uring_sqe* entry = io_uring_get_sqe(&ring_);
  while (entry == nullptr) {
    // The ring is full of entries the kernel has not taken yet.
    SubmitQueued();
    entry = io_uring_get_sqe(&ring_);
  }
  prepare(entry);
  // Tagged after `prepare`, since liburing's prep calls fill in the entry and may reset its user
  // data.
  io_uring_sqe_set_data64(entry, userData);
  SubmitQueued();
}

template <typename Prepare>
bool UringCompletionQueue::SubmitOperation(std::uint64_t userData, Prepare&& prepare) {
  std::lock_guard lock(submitMutex_);
  if (stopping_) return false;
  // Counted before submitting, because another thread may reap the completion before the submit
  // call returns; counting afterwards could take the number below zero.
  inFlight_.fetch_add(1, std::memory_order_acq_rel);
  try {
    SubmitLocked(userData, prepare);
  } catch (...) {
    inFlight_.fetch_sub(1, std::memory_order_acq_rel);
    throw;
  }
  return true;
}

bool UringCompletionQueue::SubmitAccept(int listenFd, std::uint64_t userData) {
  return SubmitOperation(userData, [&](io_uring_sqe* e) {
    io_uring_prep_accept(e, listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  });
}

bool UringCompletionQueue::SubmitReceive(int fd, std::uint8_t* buffer, int capacity,
                                         std::uint64_t userData) {
  return SubmitOperation(userData, [&](io_uring_sqe* e) {
    // No MSG_DONTWAIT here, unlike the epoll backend: the kernel keeps the operation pending until
    // data arrives, without holding up the submitter.
    io_uring_prep_recv(e, fd, buffer, static_cast<std::size_t>(capacity), 0);
  });
}

bool UringCompletionQueue::SubmitSend(int fd, const std::uint8_t* data, int count,
                                      std::uint64_t userData) {
  return SubmitOperation(userData, [&](io_uring_sqe* e) {
    io_uring_prep_send(e, fd, data, static_cast<std::size_t>(count), MSG_NOSIGNAL);
  });
}

bool UringCompletionQueue::SubmitReceiveFrom(int fd, DatagramRecord& record,
                                             std::uint64_t userData) {
  return SubmitOperation(userData, [&](io_uring_sqe* e) {
    // The kernel works on this header after the call returns, so the record must live until its
    // completion is reaped.
    io_uring_prep_recvmsg(e, fd, &record.PrepareReceive().message, 0);
  });
}

bool UringCompletionQueue::SubmitSendTo(int fd, DatagramRecord& record, std::uint64_t userData) {
  return SubmitOperation(userData, [&](io_uring_sqe* e) {
    io_uring_prep_sendmsg(e, fd, &record.PrepareSend().message, MSG_NOSIGNAL);
  });
}

// The request has the reserved tag and is not counted in inFlight_. The operations it ends still
// complete under their own tags, so callers must keep reaping before they release the buffers.
void UringCompletionQueue::Cancel(int fd) {
  std::lock_guard lock(submitMutex_);
  SubmitLocked(kReservedUserData,
               [&](io_uring_sqe* e) { io_uring_prep_cancel_fd(e, fd, IORING_ASYNC_CANCEL_ALL); });
}

void UringCompletionQueue::Stop() {
  std::lock_guard lock(submitMutex_);
  if (stopping_) return;
  // Set under the lock that SubmitOperation takes, so no new operation can slip in behind the
  // cancellation below.
  stopping_ = true;
  // The cancellation's own completion also wakes a waiting Reap.
  SubmitLocked(kReservedUserData,
               [](io_uring_sqe* e) { io_uring_prep_cancel64(e, 0, IORING_ASYNC_CANCEL_ANY); });
}

int UringCompletionQueue::Reap(std::span<Completion> out, int timeoutMilliseconds) {
  if (out.empty()) return 0;
  io_uring_cqe* first = nullptr;
  int result;
  // Zero and negative timeouts only look at what has already completed.
  if (timeoutMilliseconds > 0) {
    __kernel_timespec wait{};
    wait.tv_sec = timeoutMilliseconds / 1000;
    // 1250 ms becomes 1 s and 250,000,000 ns.
    wait.tv_nsec = static_cast<long long>(timeoutMilliseconds % 1000) * 1'000'000;
    result = io_uring_wait_cqe_timeout(&ring_, &first, &wait);
  } else {
    result = io_uring_peek_cqe(&ring_, &first);
  }
  if (result < 0) {
    // Running out of time, finding nothing and being interrupted all count as no completions, not
    // as failures.
    if (result == -ETIME || result == -EAGAIN || result == -EINTR) return 0;
    throw SocketException(-result, "io_uring_wait_cqe");
  }
  int taken = 0;
  unsigned seen = 0;
  unsigned head;
  io_uring_cqe* entry;
  io_uring_for_each_cqe(&ring_, head, entry) {
    // Tested before the entry is counted as seen, so one that does not fit stays in the ring for
    // the next Reap.
    if (static_cast<std::size_t>(taken) == out.size()) break;
    ++seen;
    const std::uint64_t tag = io_uring_cqe_get_data64(entry);
    if (tag == kReservedUserData) continue;
    out[static_cast<std::size_t>(taken++)] = Completion{tag, entry->res};
  }
  // Only now may the kernel reuse the entries, after they were copied out. `seen` includes
  // reserved ones and `taken` does not: three entries with one cancellation advance the ring by 3
  // and lower inFlight_ by 2.
  io_uring_cq_advance(&ring_, seen);
  inFlight_.fetch_sub(taken, std::memory_order_acq_rel);
  return taken;
}

}  // namespace Net::Os::detail
