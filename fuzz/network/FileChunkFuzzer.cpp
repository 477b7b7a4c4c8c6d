// Arbitrary bytes as a file-transfer chunk and as its acknowledgement: a
// broken record throws one of the runtime's kinds, never crashes, and a
// name that comes out is a bare file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "network/share/FileChunk.h"
#include "network/share/FileChunkAck.h"
#include "platform/runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Net::Share;
  // Padding behind the window: the readers must never reach it.
  std::vector<std::uint8_t> bytes(data, data + size);
  bytes.resize(size + 16, 0xFF);
  const auto buffer = Net::System::MakeSharedBytes(std::move(bytes));
  const auto count = static_cast<std::int32_t>(size);
  try {
    const FileChunk chunk = FileChunk::Read(buffer, 0, count);
    if (chunk.fileName.find_first_of("/\\") != std::string::npos || chunk.fileName == "..")
      std::abort();
    if (chunk.chunk.size() > size) std::abort();
  } catch (const Net::Rt::Exception&) {
  }
  try {
    FileChunkAck::Read(buffer, 0, count);
  } catch (const Net::Rt::Exception&) {
  }
  return 0;
}
