// A player's outgoing TCP bytes between the send path and a socket that is
// not always writable. A frame goes straight to the socket when nothing is
// held; the tail of a frame the socket took only in part stays here and is
// written first once the socket is writable again, with any frame queued
// behind it, so the peer's stream never loses or mixes bytes. While more
// than the limit (the server's PackageSize) is still held after writing
// what the socket takes, new frames are refused whole: the caller logs
// "[{0}]发送缓冲列表已经超出限制!" for them.
//
// A Writer is called as write(data, count) and returns the bytes the socket
// took (possibly fewer), or -1 when it can take none now, never waiting
// (Os::TcpSocket::TrySend). It throws on a failed socket; the stream is
// broken then and the buffer's content is of no further use.
//
// Not thread safe: the owner serialises calls (one lock per player).
#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace Net::Server {

template <typename W>
concept SocketWriter = std::invocable<W&, const std::uint8_t*, int> &&
                       std::convertible_to < std::invoke_result_t<W&, const std::uint8_t*, int>,
int > ;

class TcpOutputBuffer {
 public:
  enum class SendResult {
    // The whole frame is in the socket.
    Sent,
    // Some or all of it waits here for the socket.
    Held,
    // Refused whole: more than the limit was held.
    Dropped,
  };

  explicit TcpOutputBuffer(std::int64_t limit) : limit_(limit) {}

  template <SocketWriter W>
  SendResult Send(std::span<const std::uint8_t> frame, W&& write);
  // Writes what is held, as far as the socket takes it; true when nothing
  // is left.
  template <SocketWriter W>
  bool Flush(W&& write);

  bool HasPending() const { return !frames_.empty(); }
  std::int64_t PendingBytes() const { return pending_; }
  std::int64_t Limit() const { return limit_; }
  void SetLimit(std::int64_t limit) { limit_ = limit; }

  // Forgets the tail of a frame the socket took in part, keeping the whole
  // frames queued behind it: a new connection's stream starts on a frame
  // boundary.
  void DropPartialFrame();
  // Forgets everything held.
  void Clear();

 private:
  void Hold(std::span<const std::uint8_t> bytes);

  std::deque<std::vector<std::uint8_t>> frames_;
  // Bytes of frames_.front() already written.
  std::size_t frontWritten_ = 0;
  // Part of frames_.front()'s frame is on the wire already (the held bytes
  // may be only its tail).
  bool frontStarted_ = false;
  std::int64_t pending_ = 0;
  std::int64_t limit_;
};

template <SocketWriter W>
bool TcpOutputBuffer::Flush(W&& write) {
  while (!frames_.empty()) {
    const std::vector<std::uint8_t>& front = frames_.front();
    const std::size_t left = front.size() - frontWritten_;
    const int taken = write(front.data() + frontWritten_, static_cast<int>(left));
    if (taken <= 0) return false;
    pending_ -= taken;
    frontWritten_ += static_cast<std::size_t>(taken);
    frontStarted_ = true;
    if (frontWritten_ == front.size()) {
      frames_.pop_front();
      frontWritten_ = 0;
      frontStarted_ = false;
    }
  }
  return true;
}

template <SocketWriter W>
TcpOutputBuffer::SendResult TcpOutputBuffer::Send(std::span<const std::uint8_t> frame, W&& write) {
  if (!frames_.empty() && !Flush(write)) {
    if (pending_ > limit_) return SendResult::Dropped;
    Hold(frame);
    return SendResult::Held;
  }
  std::size_t done = 0;
  while (done < frame.size()) {
    const int taken = write(frame.data() + done, static_cast<int>(frame.size() - done));
    if (taken <= 0) break;
    done += static_cast<std::size_t>(taken);
  }
  if (done == frame.size()) return SendResult::Sent;
  Hold(frame.subspan(done));
  frontStarted_ = done > 0;
  return SendResult::Held;
}

}  // namespace Net::Server
