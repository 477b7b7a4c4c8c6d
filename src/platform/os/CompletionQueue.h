// Socket operations that complete later: a completion server submits
// accepts, receives and sends tagged with a 64-bit value of its own and
// reaps their results on its completion threads. Two backends stand behind
// it: io_uring, and epoll readiness (each operation is carried out, without
// waiting, once its descriptor is ready) where io_uring cannot start or
// where the setting NET_IO_BACKEND=epoll asks for it (tests run both).
//
// An operation in flight holds its buffer or DatagramRecord: the owner
// keeps it alive and untouched until the operation's completion is reaped
// (Cancel and Stop make every operation complete soon, with -ECANCELED when
// it had not finished). The descriptor is not closed while an operation on
// it is in flight; shut a socket down (or Cancel) first. Destroying the
// queue stops it and waits out what is still in flight, so buffers outlive
// the queue. Two receives armed on one socket may complete in either order
// (io_uring), so a socket has one receive armed at a time, re-armed from
// its completion. The tag kReservedUserData is the queue's own.
//
// Threads: submissions, Cancel and Stop from any thread; Reap from one
// thread at a time (a completion thread owns its queue).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/os/DatagramRecord.h"

namespace Net::Os {

enum class IoBackend { Uring, Epoll };

struct Completion {
  std::uint64_t UserData = 0;
  // Bytes moved, or the accepted descriptor (the caller owns it:
  // TcpSocket::Adopt); a negative value is the failure's -errno, -ECANCELED
  // for a cancelled operation.
  int Result = 0;
};

class CompletionQueue {
 public:
  // The environment setting that picks the backend: "epoll" or "uring".
  static constexpr const char* kBackendSetting = "NET_IO_BACKEND";
  static constexpr std::uint64_t kReservedUserData = ~std::uint64_t{0};

  virtual ~CompletionQueue() = default;
  CompletionQueue(const CompletionQueue&) = delete;
  CompletionQueue& operator=(const CompletionQueue&) = delete;

  // The backend the setting asks for; io_uring by default, epoll when
  // io_uring cannot start. `depth` sizes the submission ring.
  static std::unique_ptr<CompletionQueue> Create(unsigned depth = 256);
  // That backend or SocketException when it cannot start.
  static std::unique_ptr<CompletionQueue> Create(IoBackend backend, unsigned depth = 256);

  virtual IoBackend Backend() const = 0;

  // Each returns false, submitting nothing, once the queue is stopping.
  // Accept: the new descriptor is close-on-exec and blocking. The epoll
  // backend switches the listening socket to non-blocking.
  virtual bool SubmitAccept(int listenFd, std::uint64_t userData) = 0;
  // One receive of up to capacity bytes (0: the peer closed).
  virtual bool SubmitReceive(int fd, std::uint8_t* buffer, int capacity,
                             std::uint64_t userData) = 0;
  // One send (MSG_NOSIGNAL) that may take fewer bytes than given.
  virtual bool SubmitSend(int fd, const std::uint8_t* data, int count, std::uint64_t userData) = 0;
  // One datagram into the record's buffer; the record's Peer is its sender.
  virtual bool SubmitReceiveFrom(int fd, DatagramRecord& record, std::uint64_t userData) = 0;
  // The record's Length bytes to its Peer.
  virtual bool SubmitSendTo(int fd, DatagramRecord& record, std::uint64_t userData) = 0;

  // Every operation in flight on fd completes soon (cancelled, if it had
  // not finished).
  virtual void Cancel(int fd) = 0;
  // Waits up to timeoutMilliseconds (0: no wait) for completions and writes
  // at most out.size() of them; returns how many (0 on time-out; a wake-up
  // of the queue's own may also return 0 early).
  virtual int Reap(std::span<Completion> out, int timeoutMilliseconds) = 0;
  // Refuses new submissions, cancels every operation in flight and wakes a
  // waiting Reap; the cancelled completions are still reaped. Idempotent.
  virtual void Stop() = 0;
  // Operations submitted and not yet reaped.
  virtual int InFlight() const = 0;

 protected:
  CompletionQueue() = default;
};

}  // namespace Net::Os
