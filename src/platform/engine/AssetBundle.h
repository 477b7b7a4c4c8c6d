// The engine's content package: a file of named binary assets.
//
// Format (all numbers little-endian):
//   "VEPK"                       4 bytes, magic
//   format version               uint32, 1
//   asset count N                uint32
//   N index entries              uint16 name length, UTF-8 name (non-empty,
//                                no NUL, unique), uint64 size, 32-byte
//                                SHA-256 digest of the asset's bytes
//   the assets' bytes            back to back in index order; the sizes add
//                                up to exactly the rest of the file
// AssetBundleBuilder writes it; tools/packer wraps the builder.
//
// A package is checked whole when it is loaded: every count and size against
// the bytes that remain and the limits (the package's own and
// Rt::InputLimits' MaxElements), and every asset against its digest.
// A package that fails any check does not load, so an asset handed out is
// always exactly the bytes that were digested.
//
// Loading reads the whole file into memory. A loaded package is immutable:
// any thread may look assets up in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TextAsset.h"

namespace VentorEngine {

class AssetBundle {
 public:
  static constexpr char kMagic[4] = {'V', 'E', 'P', 'K'};
  static constexpr std::uint32_t kFormatVersion = 1;
  static constexpr std::size_t kDigestSize = 32;

  struct Limits {
    std::uint64_t maxPackageBytes = std::uint64_t{1} << 30;
    std::uint32_t maxAssets = 1u << 16;
  };

  // The engine's loaders: null when the file is missing or the package fails
  // a check; the reason goes to the engine's error log.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, Limits limits);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                     Limits limits);

  // The checked parse behind both loaders; throws SerializationException with
  // the reason.
  static std::shared_ptr<AssetBundle> Parse(std::vector<std::uint8_t> bytes);
  static std::shared_ptr<AssetBundle> Parse(std::vector<std::uint8_t> bytes, Limits limits);

  // The asset of exactly that name, or null.
  std::shared_ptr<TextAsset> LoadAsset(std::string_view name) const;
  bool Contains(std::string_view name) const;
  // Names in index order.
  std::vector<std::string> GetAllAssetNames() const;

  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

 private:
  struct Entry {
    std::string name;
    std::size_t offset;
    std::size_t size;
  };

  AssetBundle() = default;

  std::shared_ptr<const std::vector<std::uint8_t>> data_;
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> byName_;
};

}  // namespace VentorEngine
