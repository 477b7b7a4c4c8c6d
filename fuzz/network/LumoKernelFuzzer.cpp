// The reliable-UDP kernel's Input on arbitrary packets, with Updates and
// clock steps in between: it never fails, never delivers a package longer
// than its cap, and gives every segment back when it is disposed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/plugins/LumoKernel.h"
#include "platform/runtime/ManualClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Net::Plugins::LumoKernel;
  if (size < 2) return 0;
  auto clock = std::make_shared<Net::Rt::ManualClock>(0xFFFFF000u);
  LumoKernel kernel(clock);
  // Small MTUs reach many frames per package with few bytes.
  kernel.MTU(static_cast<std::uint16_t>(1 + data[0] % 64));
  kernel.FlowControl(data[1] & 1 ? Net::Share::FlowControlMode::Quick
                                 : Net::Share::FlowControlMode::Normal);
  kernel.MaxPackageLength(1 << 20);
  kernel.MaxPendingBytes(4 << 20);
  kernel.PackageWindow(64);
  kernel.OnSender([](const Net::System::SharedBytes& packet) {
    if (packet->empty() || packet->size() > 65536) std::abort();
  });
  kernel.Send(std::vector<std::uint8_t>(data, data + size));

  // Each packet: a length byte, then that many bytes; the length 0 steps
  // the clock by 100 ms and runs Update.
  std::size_t pos = 2;
  while (pos < size) {
    const std::size_t n = data[pos++];
    if (n == 0) {
      clock->Advance(100);
      kernel.Update();
      continue;
    }
    const std::size_t take = n < size - pos ? n : size - pos;
    kernel.Input(std::span<const std::uint8_t>(data + pos, take));
    pos += take;
    Net::System::SegmentPtr segment;
    while (int count = kernel.Receive(segment)) {
      if (count <= 0 || count > kernel.MaxPackageLength() || segment->Position != 0) std::abort();
      Net::System::BufferPool::Push(segment);
    }
  }
  kernel.Dispose();
  return 0;
}
