/*
 * Emulates completion-style I/O on top of epoll readiness. Submitting only puts an operation in
 * its descriptor's line and adjusts the epoll interest; the system call is made later, inside
 * Reap, on the reaping thread. Results gather in done_, from which Reap fills the caller's span,
 * and cancelled operations pass through the same queue with -ECANCELED. One mutex guards the
 * lines, done_ and the stop flag, but it is released while Reap waits in epoll, so other threads
 * can submit or cancel meanwhile.
 */
#include "platform/os/internal/EpollCompletionQueue.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/IoEvents.h"
#include "platform/os/SocketException.h"
#include "platform/os/internal/DatagramHeader.h"

namespace Net::Os::detail {

namespace {

// The result of one attempt: >= 0 done, < 0 -errno; an attempt that would
// block sets `blocked` and its operation stays in its line.
int Finish(long result, bool& blocked) {
  // errno is read here, so nothing may run between the system call and this function that could
  // change it. The 0 returned for a blocked attempt is no result: the caller must look at
  // `blocked` first.
  if (result >= 0) return static_cast<int>(result);
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    blocked = true;
    return 0;
  }
  return -errno;
}

}  // namespace

EpollCompletionQueue::EpollCompletionQueue() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wakeFd_ < 0) SocketException::ThrowLast("eventfd");
  // The reserved tag lets Reap tell a wake-up from a descriptor's readiness.
  epoll_.Add(wakeFd_, IoEvents::Readable, kReservedUserData);
}

EpollCompletionQueue::~EpollCompletionQueue() {
  // Stop must come before the close, since it writes to the eventfd.
  Stop();
  ::close(wakeFd_);
}

// False means the queue has stopped and the operation was not taken, so no completion will follow
// for it.
bool EpollCompletionQueue::Enqueue(int fd, const Operation& operation) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  Lines& lines = lines_[fd];
  const bool write = operation.kind == Kind::Send || operation.kind == Kind::SendTo;
  (write ? lines.writes : lines.reads).push_back(operation);
  // UpdateInterest records the new interest only after epoll accepted it, so taking the operation
  // off the back again restores the state from before the call.
  try {
    UpdateInterest(fd, lines);
  } catch (...) {
    (write ? lines.writes : lines.reads).pop_back();
    // Drops the entry only if this call created it or it was otherwise idle; one with other
    // operations or a live registration stays.
    if (lines.reads.empty() && lines.writes.empty() && lines.interest == 0) lines_.erase(fd);
    throw;
  }
  // Counted while mutex_ is held, so a Reap that completes the operation cannot subtract it first.
  inFlight_.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

bool EpollCompletionQueue::SubmitAccept(int listenFd, std::uint64_t userData) {
  // Another accepter may take the connection the readiness announced.
  const int flags = ::fcntl(listenFd, F_GETFL, 0);
  // accept4 has no per-call flag against waiting, unlike recv and send with MSG_DONTWAIT, so the
  // listener itself becomes non-blocking and stays so. Otherwise Progress could block while
  // holding mutex_.
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(listenFd, F_SETFL, flags | O_NONBLOCK);
  return Enqueue(listenFd, {Kind::Accept, nullptr, 0, nullptr, userData});
}

bool EpollCompletionQueue::SubmitReceive(int fd, std::uint8_t* buffer, int capacity,
                                         std::uint64_t userData) {
  return Enqueue(fd, {Kind::Receive, buffer, capacity, nullptr, userData});
}

bool EpollCompletionQueue::SubmitSend(int fd, const std::uint8_t* data, int count,
                                      std::uint64_t userData) {
  // The line only reads from the buffer.
  return Enqueue(fd, {Kind::Send, const_cast<std::uint8_t*>(data), count, nullptr, userData});
}

bool EpollCompletionQueue::SubmitReceiveFrom(int fd, DatagramRecord& record,
                                             std::uint64_t userData) {
  return Enqueue(fd, {Kind::ReceiveFrom, nullptr, 0, &record, userData});
}

bool EpollCompletionQueue::SubmitSendTo(int fd, DatagramRecord& record, std::uint64_t userData) {
  return Enqueue(fd, {Kind::SendTo, nullptr, 0, &record, userData});
}

// Runs each line from the front until it is empty or an attempt would block. A blocked front holds
// back the operations behind it, which keeps submission order, but a blocked read does not hold
// back the writes.
void EpollCompletionQueue::Progress(int fd, Lines& lines) {
  for (std::deque<Operation>* line : {&lines.reads, &lines.writes}) {
    while (!line->empty()) {
      const Operation& op = line->front();
      bool blocked = false;
      int result;
      for (;;) {
        long raw = -1;
        switch (op.kind) {
          case Kind::Accept:
            raw = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            break;
          case Kind::Receive:
            raw = ::recv(fd, op.buffer, static_cast<std::size_t>(op.count), MSG_DONTWAIT);
            break;
          case Kind::Send:
            raw = ::send(fd, op.buffer, static_cast<std::size_t>(op.count),
                         MSG_DONTWAIT | MSG_NOSIGNAL);
            break;
          case Kind::ReceiveFrom:
            // The record is prepared again for every attempt, including those after a would-block
            // or an interruption.
            raw = ::recvmsg(fd, &op.record->PrepareReceive().message, MSG_DONTWAIT);
            break;
          case Kind::SendTo:
            raw = ::sendmsg(fd, &op.record->PrepareSend().message, MSG_DONTWAIT | MSG_NOSIGNAL);
            break;
        }
        // An interrupted call is simply repeated. ECONNABORTED concerns one connection that went
        // away before it was accepted, not the listener, so the accept moves on to the next one.
        if (raw < 0 && (errno == EINTR || (op.kind == Kind::Accept && errno == ECONNABORTED)))
          continue;
        result = Finish(raw, blocked);
        break;
      }
      if (blocked) break;
      // `op` refers to the front element, so its userData must be copied out before pop_front.
      done_.push_back(Completion{op.userData, result});
      line->pop_front();
      inFlight_.fetch_sub(1, std::memory_order_acq_rel);
    }
  }
}

void EpollCompletionQueue::UpdateInterest(int fd, Lines& lines) {
  std::uint32_t wanted = 0;
  if (!lines.reads.empty()) wanted |= IoEvents::Readable;
  if (!lines.writes.empty()) wanted |= IoEvents::Writable;
  if (wanted == lines.interest) return;
  // Going through uint32 keeps the upper half of the tag zero: descriptor 7 becomes tag 7, and
  // Reap narrows it back the same way.
  const auto tag = static_cast<std::uint64_t>(static_cast<std::uint32_t>(fd));
  if (wanted == 0)
    epoll_.Remove(fd);
  else if (lines.interest == 0)
    epoll_.Add(fd, wanted, tag);
  else
    epoll_.Modify(fd, wanted, tag);
  // Set last, so an exception from epoll leaves the recorded interest as it was.
  lines.interest = wanted;
}

// Caller holds mutex_ and removes the map entry afterwards. Reads are reported before writes, each
// line in submission order.
void EpollCompletionQueue::CancelLocked(int fd, Lines& lines) {
  for (std::deque<Operation>* line : {&lines.reads, &lines.writes}) {
    for (const Operation& op : *line) done_.push_back(Completion{op.userData, -ECANCELED});
    inFlight_.fetch_sub(static_cast<int>(line->size()), std::memory_order_acq_rel);
    line->clear();
  }
  if (lines.interest != 0) epoll_.Remove(fd);
  lines.interest = 0;
}

void EpollCompletionQueue::Cancel(int fd) {
  {
    std::lock_guard lock(mutex_);
    const auto found = lines_.find(fd);
    if (found == lines_.end()) return;
    CancelLocked(fd, found->second);
    lines_.erase(found);
  }
  // Wakes after the lock is released, so that a Reap waiting in epoll comes back and collects the
  // cancelled completions.
  Wake();
}

void EpollCompletionQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Makes a repeated Stop harmless, as when the destructor follows an explicit one.
    if (stopping_) return;
    stopping_ = true;
    for (auto& [fd, lines] : lines_) CancelLocked(fd, lines);
    lines_.clear();
  }
  Wake();
}

int EpollCompletionQueue::TakeDone(std::span<Completion> out) {
  int taken = 0;
  while (!done_.empty() && static_cast<std::size_t>(taken) < out.size()) {
    out[static_cast<std::size_t>(taken++)] = done_.front();
    done_.pop_front();
  }
  return taken;
}

int EpollCompletionQueue::Reap(std::span<Completion> out, int timeoutMilliseconds) {
  if (out.empty()) return 0;
  {
    std::lock_guard lock(mutex_);
    // Completions left by a cancellation or by an earlier batch larger than `out` go out at once,
    // without asking epoll.
    if (!done_.empty()) return TakeDone(out);
    // After Stop the remaining completions are still delivered; only then does Reap return 0
    // without waiting.
    if (stopping_) return 0;
  }
  EpollEvent events[64];
  // The mutex is not held during the wait. A negative timeout becomes 0, which checks readiness
  // without waiting.
  const int ready = epoll_.Wait(events, timeoutMilliseconds < 0 ? 0 : timeoutMilliseconds);
  std::lock_guard lock(mutex_);
  for (int i = 0; i < ready; ++i) {
    if (events[i].UserData == kReservedUserData) {
      std::uint64_t drained;
      // The first read resets the counter to 0; the next fails with EAGAIN on the non-blocking
      // eventfd and ends the loop.
      while (::read(wakeFd_, &drained, sizeof drained) > 0) {
      }
      continue;
    }
    const int fd = static_cast<int>(static_cast<std::uint32_t>(events[i].UserData));
    const auto found = lines_.find(fd);
    // Cancelled since the wait returned.
    if (found == lines_.end()) continue;
    Progress(fd, found->second);
    // Lines emptied by Progress leave the epoll set here; without this a descriptor that stays
    // ready would keep ending later waits.
    UpdateInterest(fd, found->second);
    if (found->second.interest == 0) lines_.erase(found);
  }
  // If more operations completed than `out` holds, the rest stay in done_ for the next Reap.
  return TakeDone(out);
}

void EpollCompletionQueue::Wake() noexcept {
  const std::uint64_t one = 1;
  // A write refused because the counter is full loses nothing: the eventfd is then already
  // readable.
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

}  // namespace Net::Os::detail
