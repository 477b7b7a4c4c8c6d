/*
 * Queues and discards unsent bytes, keeping pending_ equal to the unwritten bytes in frames_.
 */
#include "network/server/TcpOutputBuffer.h"

namespace Net::Server {

void TcpOutputBuffer::Hold(std::span<const std::uint8_t> bytes) {
  frames_.emplace_back(bytes.begin(), bytes.end());
  pending_ += static_cast<std::int64_t>(bytes.size());
}

void TcpOutputBuffer::DropPartialFrame() {
  // A tail just held by Send has frontWritten_ 0, so only frontStarted_ marks it as partial.
  if (frames_.empty() || !frontStarted_) return;
  // With 4 of 10 bytes written, 6 are still counted.
  pending_ -= static_cast<std::int64_t>(frames_.front().size() - frontWritten_);
  frames_.pop_front();
  frontWritten_ = 0;
  frontStarted_ = false;
}

void TcpOutputBuffer::Clear() {
  frames_.clear();
  frontWritten_ = 0;
  frontStarted_ = false;
  pending_ = 0;
}

}  // namespace Net::Server
