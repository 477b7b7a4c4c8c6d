/*
 * Keeps a received packet's client, segment and transport flag, and renders them as one line of
 * text.
 */
#include "network/share/RevdDataBuffer.h"

#include "core/stream/Segment.h"
#include "platform/runtime/Format.h"

namespace Net::Share {

RevdDataBuffer::RevdDataBuffer(Rt::Object client_, System::SegmentPtr buffer_, std::int32_t,
                               std::int32_t, bool tcp_udp_)
    : client(std::move(client_)), buffer(std::move(buffer_)), tcp_udp(tcp_udp_) {}

std::string RevdDataBuffer::ToString() const {
  // The segment or its array may be null, and both give 0; otherwise this is the whole array's
  // size.
  const std::int64_t length =
      buffer && buffer->Buffer ? static_cast<std::int64_t>(buffer->Buffer->size()) : 0;
  return Rt::FormatNoThrow("{0} - buffer:{1} - reliable:{2}", client.ToString(), length, tcp_udp);
}

}  // namespace Net::Share
