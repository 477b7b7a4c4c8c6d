// One datagram operation of a completion queue: a buffer of its own, the
// length to send or received, and the peer's address. A completion server
// keeps one per receive it arms and a pool of them for sends. The system's
// message header lives inside, so the queue's kernel side reads and writes
// the record in place: it must stay alive, and untouched, while an
// operation on it is in flight. Moves, never copies.
//
// Threads: the owner's; the queue's while an operation on it is in flight.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/IpEndPoint.h"

namespace Net::Os {

namespace detail {
struct DatagramHeader;
}

class DatagramRecord {
 public:
  explicit DatagramRecord(int capacity = 65535);
  ~DatagramRecord();
  DatagramRecord(DatagramRecord&&) noexcept;
  DatagramRecord& operator=(DatagramRecord&&) noexcept;

  std::uint8_t* Data() { return buffer_.data(); }
  const std::uint8_t* Data() const { return buffer_.data(); }
  int Capacity() const { return static_cast<int>(buffer_.size()); }
  // Bytes to send, or held: after a receive the owner sets it from the
  // completion's result.
  int Length() const { return length_; }
  // REQUIRES: 0 <= length <= Capacity().
  void SetLength(int length);
  // The sender of a received datagram; the target of one to send.
  IpEndPoint Peer() const;
  void SetPeer(const IpEndPoint& peer);

  // For the queues: the header set up to receive into the whole buffer, or
  // to send Length() bytes to Peer().
  detail::DatagramHeader& PrepareReceive();
  detail::DatagramHeader& PrepareSend();

 private:
  std::vector<std::uint8_t> buffer_;
  int length_ = 0;
  std::unique_ptr<detail::DatagramHeader> header_;
};

}  // namespace Net::Os
