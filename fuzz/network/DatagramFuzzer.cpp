// Arbitrary datagrams through the head check and the record reader, in both
// check modes. Flag bit 0 picks MD5 heads; bit 1 writes a valid head over
// the bytes first, so the records behind it are reached. Nothing may crash
// or read outside the datagram.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/helpers/CRCHelper.h"
#include "core/helpers/EncryptHelper.h"
#include "core/stream/Segment.h"
#include "network/wire/Framing.h"
#include "platform/os/Md5.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Net::Wire::Framing;
  if (size == 0) return 0;
  const bool md5 = data[0] & 1;
  std::vector<std::uint8_t> packet(data + 1, data + size);
  Framing::Hooks hooks;
  hooks.handler = [](Net::Share::RPCModel& model, Net::System::Segment&) {
    volatile std::size_t n = model.Buffer()->size();
    (void)n;
  };
  Framing framing(Framing::Transport::Udp, hooks);
  framing.MD5CRC(md5);
  if (data[0] & 2) {
    if (md5 && packet.size() >= 16) {
      auto digest =
          Net::Os::Md5::Hash(std::span<const std::uint8_t>(packet.data() + 16, packet.size() - 16));
      Net::Helper::EncryptHelper::ToEncrypt(framing.Password, digest.data(), 0, 16);
      std::copy(digest.begin(), digest.end(), packet.begin());
    } else if (!md5 && !packet.empty()) {
      packet[0] = Net::Helper::CRCHelper::CRC8(packet, 1, static_cast<int>(packet.size()));
    }
  }
  Net::System::Segment segment(Net::System::MakeSharedBytes(std::move(packet)), false);
  framing.ResolveBuffer(segment, false);
  return 0;
}
