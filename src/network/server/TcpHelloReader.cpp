#include "network/server/TcpHelloReader.h"

#include <algorithm>

#include "platform/runtime/TickCount.h"

namespace Net::Server {

namespace {

// A 32-bit user id takes at most four bytes after its count byte.
constexpr std::uint8_t kMaxUserIdBytes = 4;
// The byte-array length of the token: count byte 1, then 16.
constexpr std::uint8_t kTokenHead0 = 0x01;
constexpr std::uint8_t kTokenHead1 = static_cast<std::uint8_t>(TcpHelloReader::kTokenSize);
constexpr std::size_t kTokenRecord = 2 + TcpHelloReader::kTokenSize;

}  // namespace

TcpHelloReader::TcpHelloReader(std::uint32_t acceptedTick, std::uint32_t helloTimeoutMs)
    : deadline_(acceptedTick + helloTimeoutMs) {}

TcpHelloReader::Status TcpHelloReader::Feed(std::span<const std::uint8_t> bytes,
                                            std::uint32_t nowTick) {
  // Bytes that come after a deadline do not count for it.
  Poll(nowTick);
  if (status_ == Status::Gathering) {
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    Advance(nowTick);
  } else if (status_ == Status::Complete) {
    // The caller should have switched to the frame reader; keep the bytes.
    remainder_.insert(remainder_.end(), bytes.begin(), bytes.end());
  }
  return Poll(nowTick);
}

TcpHelloReader::Status TcpHelloReader::Poll(std::uint32_t nowTick) {
  if (status_ == Status::Gathering && Rt::TickReached(nowTick, deadline_)) {
    if (haveUserId_)
      CompleteWithoutToken();
    else
      status_ = Status::Failed;
  }
  return status_;
}

void TcpHelloReader::Advance(std::uint32_t nowTick) {
  if (!haveUserId_) {
    if (held_.empty()) return;
    const std::uint8_t count = held_[0];
    if (count > kMaxUserIdBytes) {
      status_ = Status::Failed;
      return;
    }
    if (held_.size() < 1u + count) return;
    std::uint32_t value = 0;
    for (std::uint8_t i = 0; i < count; ++i) value |= std::uint32_t{held_[1 + i]} << (8 * i);
    userId_ = static_cast<std::int32_t>(value);
    haveUserId_ = true;
    held_.erase(held_.begin(), held_.begin() + 1 + count);
    if (userId_ == 0) {
      CompleteWithoutToken();
      return;
    }
    // The token is awaited from now, within the hello's own deadline or
    // past it: a user id that came late still gets its wait.
    deadline_ = nowTick + kTokenWaitMs;
  }
  // What has come after the user id must begin the token's record.
  if (!held_.empty() && held_[0] != kTokenHead0) return CompleteWithoutToken();
  if (held_.size() >= 2 && held_[1] != kTokenHead1) return CompleteWithoutToken();
  if (held_.size() < kTokenRecord) return;
  std::copy_n(held_.begin() + 2, kTokenSize, token_.begin());
  hasToken_ = true;
  remainder_.assign(held_.begin() + kTokenRecord, held_.end());
  held_.clear();
  status_ = Status::Complete;
}

void TcpHelloReader::CompleteWithoutToken() {
  remainder_ = std::move(held_);
  held_.clear();
  status_ = Status::Complete;
}

}  // namespace Net::Server
