#include "platform/os/DatagramRecord.h"

#include "platform/os/internal/DatagramHeader.h"
#include "platform/runtime/DebugCheck.h"

namespace Net::Os {

DatagramRecord::DatagramRecord(int capacity)
    : buffer_(static_cast<std::size_t>(capacity)),
      header_(std::make_unique<detail::DatagramHeader>()) {
  header_->address.sin_family = AF_INET;
}

DatagramRecord::~DatagramRecord() = default;
DatagramRecord::DatagramRecord(DatagramRecord&&) noexcept = default;
DatagramRecord& DatagramRecord::operator=(DatagramRecord&&) noexcept = default;

void DatagramRecord::SetLength(int length) {
  NET_DCHECK(length >= 0 && length <= Capacity());
  length_ = length;
}

IpEndPoint DatagramRecord::Peer() const { return IpEndPoint::FromSockAddr(header_->address); }

void DatagramRecord::SetPeer(const IpEndPoint& peer) { peer.ToSockAddr(header_->address); }

detail::DatagramHeader& DatagramRecord::PrepareReceive() {
  detail::DatagramHeader& h = *header_;
  h.slot.iov_base = buffer_.data();
  h.slot.iov_len = buffer_.size();
  h.message = msghdr{};
  h.message.msg_name = &h.address;
  h.message.msg_namelen = sizeof h.address;
  h.message.msg_iov = &h.slot;
  h.message.msg_iovlen = 1;
  return h;
}

detail::DatagramHeader& DatagramRecord::PrepareSend() {
  detail::DatagramHeader& h = PrepareReceive();
  h.slot.iov_len = static_cast<std::size_t>(length_);
  return h;
}

}  // namespace Net::Os
