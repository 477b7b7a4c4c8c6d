/*
 * Writes one piece of a file transfer to a stream and reads it back in the same field order,
 * passing the received name through SafeFileName.
 */
#include "network/share/FileChunk.h"

#include "network/share/internal/RecordWindow.h"
#include "platform/runtime/InputLimits.h"

namespace Net::Share {

void FileChunk::Write(System::Segment& stream, std::int32_t id, std::int64_t fileLength,
                      std::string_view fileName, const std::uint8_t* chunk, std::int32_t count) {
  stream.Write(id);
  stream.Write(fileLength);
  stream.Write(fileName);
  stream.Write(count);
  // A zero count leaves chunk untouched, so it may then be null.
  if (count > 0) stream.Write(chunk, count);
}

FileChunk FileChunk::Read(const System::SharedBytes& buffer, std::int32_t index,
                          std::int32_t count) {
  detail::RecordWindow in(buffer, index, count);
  FileChunk out;
  out.id = in.segment.ReadInt32();
  in.Check();
  out.fileLength = in.segment.ReadInt64();
  in.Check();
  out.fileName = SafeFileName(in.segment.ReadString());
  in.Check();
  const std::int32_t size = in.segment.ReadInt32();
  in.Check();
  // The size comes from the record itself, so it is compared with the bytes left before that many
  // are read.
  Rt::CheckCount(size, 1, in.Remaining());
  out.chunk = in.segment.Read(size);
  return out;
}

std::string FileChunk::SafeFileName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  // Folders go before the name is tested, so "a/.." becomes ".." and is refused, while "a/b.txt"
  // gives "b.txt".
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // A NUL would cut the name short at the file system: refuse it whole.
  if (name.find('\0') != std::string_view::npos || name == "." || name == "..") return {};
  return std::string(name);
}

}  // namespace Net::Share
