// One file in transfer: its id, name, chunk size, the bytes done and the
// open file. Shared by reference; used by the thread that runs its transfer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/FileStream.h"

namespace Net::Share {

class FileData {
 public:
  std::int32_t ID = 0;
  std::string fileName;
  std::int32_t bufferSize = 0;
  // Bytes done.
  std::int64_t Length = 0;
  std::shared_ptr<Os::FileStream> fileStream;
};

}  // namespace Net::Share
