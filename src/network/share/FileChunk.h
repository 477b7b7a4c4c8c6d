// The file-transfer chunk (command SendFile): the sender's transfer id, the
// whole file's length, the file's name and the next part of the file, in
// the byte stream's encodings (compact int, compact int64, string record,
// compact count and bytes). The reader takes its bounds from the record's
// window, checks the chunk's count before allocating, and reduces the name
// to a bare file name (no folders, no "..", no NUL: such a name becomes "")
// before anyone can use it as a path. A value record; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"

namespace Net::Share {

struct FileChunk {
  std::int32_t id = 0;
  std::int64_t fileLength = 0;
  std::string fileName;
  std::vector<std::uint8_t> chunk;

  // Writes the record at the stream's Position.
  static void Write(System::Segment& stream, std::int32_t id, std::int64_t fileLength,
                    std::string_view fileName, const std::uint8_t* chunk, std::int32_t count);
  // Reads the record from count bytes at index; IndexOutOfRangeException
  // when it runs past them, OverflowException for a negative chunk count.
  static FileChunk Read(const System::SharedBytes& buffer, std::int32_t index, std::int32_t count);

  // The last part of a path; "" for ".", "..", nothing or a NUL anywhere.
  static std::string SafeFileName(std::string_view name);
};

}  // namespace Net::Share
