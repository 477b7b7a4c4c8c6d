/*
 * Tracks a player's current connection by a generation number and its reading group by one atomic
 * id, where 0 means unclaimed.
 */
#include "network/server/TcpSession.h"

namespace Net::Server {

TcpSession::TcpSession(std::uint64_t id, std::shared_ptr<Os::TcpSocket> socket,
                       std::int64_t outputLimit)
    : Output(outputLimit), id_(id), socket_(std::move(socket)) {}

void TcpSession::Replace(std::shared_ptr<Os::TcpSocket> socket,
                         std::span<const std::uint8_t> early) {
  socket_ = std::move(socket);
  // Assigning also drops bytes of the previous connection that no thread took.
  early_.assign(early.begin(), early.end());
  ++generation_;
  connected_ = true;
  connectedView_ = true;
}

void TcpSession::AddEarly(std::span<const std::uint8_t> early) {
  early_.insert(early_.end(), early.begin(), early.end());
}

std::vector<std::uint8_t> TcpSession::TakeEarly() {
  std::vector<std::uint8_t> early;
  early.swap(early_);
  return early;
}

bool TcpSession::MarkLost(std::uint64_t generation) {
  // After a resume moves the generation from 1 to 2, a late MarkLost(1) fails and leaves the new
  // connection up.
  if (generation != generation_ || !connected_) return false;
  connected_ = false;
  connectedView_ = false;
  return true;
}

bool TcpSession::TryClaim(std::int32_t group) {
  std::int32_t free = 0;
  return reader_.load() == group || reader_.compare_exchange_strong(free, group);
}

void TcpSession::Release(std::int32_t group) {
  std::int32_t mine = group;
  // Has no effect while another group holds the claim.
  reader_.compare_exchange_strong(mine, 0);
}

}  // namespace Net::Server
