/*
 * Reads an element count and checks it against the bytes left.
 */
#include "serialization/BindReadGuard.h"

namespace Net::Serialize {

std::int32_t BindReadGuard::ReadCount(System::Segment& stream, std::int32_t minBytes) {
  const std::int32_t count = stream.ReadInt32();
  if (count < 0) return count;
  // A segment without a buffer counts as zero bytes long.
  const std::int64_t size = stream.Buffer ? static_cast<std::int64_t>(stream.Buffer->size()) : 0;
  Rt::CheckCount(count, minBytes, size - stream.Position);
  return count;
}

}  // namespace Net::Serialize
