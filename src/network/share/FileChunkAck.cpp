/*
 * Writes and reads a transfer id as a record's sole field, so the two must agree on its encoding.
 */
#include "network/share/FileChunkAck.h"

#include "network/share/internal/RecordWindow.h"

namespace Net::Share {

void FileChunkAck::Write(System::Segment& stream, std::int32_t id) { stream.Write(id); }

std::int32_t FileChunkAck::Read(const System::SharedBytes& buffer, std::int32_t index,
                                std::int32_t count) {
  detail::RecordWindow in(buffer, index, count);
  const std::int32_t id = in.segment.ReadInt32();
  // Checked before the id is returned.
  in.Check();
  return id;
}

}  // namespace Net::Share
