// Writes packed version files ("VersionFile.bytes"): one zlib stream of a
// little-endian int32 record count, the version text, then per package its
// name, MD5, uint64 size and the first-download and encrypted flag bytes,
// texts as UTF8String (uint16 byte count, UTF-8). The game's build makes
// these in production; the packer tool, the tests and the demo use this.
// Not thread safe: one writer per thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/AssetBundleInfoEntity.h"

namespace Packer {

class VersionFileWriter {
 public:
  explicit VersionFileWriter(std::string version) : version_(std::move(version)) {}

  VersionFileWriter& Add(const Main::AssetBundleInfoEntity& entry);
  // A record with raw flag bytes (tests of the reader's "only 1 is true").
  VersionFileWriter& AddRaw(const std::string& name, const std::string& md5, std::uint64_t size,
                            std::uint8_t isFirstData, std::uint8_t isEncrypt);
  // Writes this count instead of the real one (tests of damaged files).
  VersionFileWriter& CountOverride(std::int32_t count);

  // The records before compression.
  std::vector<std::uint8_t> Records() const;
  // The version file: Records() as one zlib stream.
  std::vector<std::uint8_t> Build() const;
  // Replaces the file whole; throws IOException.
  void WriteToFile(const std::string& path) const;

  // The entry of a package file on disk: its MD5 (upper-case hex) and size.
  // Throws IOException when the file cannot be read.
  static Main::AssetBundleInfoEntity EntryForFile(const std::string& name, const std::string& path,
                                                  bool isFirstData, bool isEncrypt = false);

 private:
  struct Record {
    std::string name, md5;
    std::uint64_t size;
    std::uint8_t first, encrypt;
  };
  std::string version_;
  std::vector<Record> records_;
  std::optional<std::int32_t> count_;
};

}  // namespace Packer
