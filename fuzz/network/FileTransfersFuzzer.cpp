// Arbitrary chunk and acknowledgement bodies fed to a receiving engine that
// is also sending a small file: records are [kind, length (2 bytes, little
// endian), body], kind bit 0 choosing an acknowledgement. Nothing may crash,
// no file may appear outside the download folder, and once the engine is
// disposed the download folder must be empty (completed files are deleted,
// unfinished ones with the engine).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "network/transfer/FileTransfers.h"

namespace {

namespace fs = std::filesystem;

// A folder of this run's own, removed with it (libFuzzer may end the
// process without running exit handlers).
struct RunFolder {
  RunFolder() {
    std::string pattern = (fs::temp_directory_path() / "file-transfers-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
    std::ofstream(path / "source.bin", std::ios::binary) << std::string(50, 'x');
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const RunFolder run;
  const fs::path& root = run.path;
  const fs::path folder = root / "download";
  {
    Net::Transfer::FileTransferOptions options;
    options.DownloadFolder = (folder / "").string();
    options.MaxFileLength = 1 << 20;
    Net::Transfer::FileTransfers engine(std::move(options));
    engine.Send = [](std::uint8_t, std::vector<std::uint8_t>) {};
    engine.SendFile((root / "source.bin").string(), 7);
    std::size_t at = 0;
    while (at + 3 <= size) {
      const std::uint8_t kind = data[at];
      std::size_t length = data[at + 1] | (std::size_t{data[at + 2]} << 8);
      at += 3;
      if (length > size - at) length = size - at;
      // Stale bytes around the body, as in a receive buffer.
      std::vector<std::uint8_t> bytes(4, 0xEE);
      bytes.insert(bytes.end(), data + at, data + at + length);
      bytes.resize(bytes.size() + 16, 0xEE);
      const auto shared = Net::System::MakeSharedBytes(std::move(bytes));
      if (kind & 1)
        engine.ReceiveAck(shared, 4, static_cast<std::int32_t>(length));
      else
        engine.ReceiveChunk(shared, 4, static_cast<std::int32_t>(length));
      at += length;
    }
  }
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_empty(folder, error)) std::abort();
  for (const auto& entry : fs::directory_iterator(root, error)) {
    const std::string name = entry.path().filename().string();
    if (name != "download" && name != "source.bin") std::abort();
  }
  return 0;
}
