// Writes content packages in the AssetBundle format: collect named assets,
// then take the package bytes or write them to a file. The inverse of
// AssetBundle's loader; used by the packer tool and by tests.
// Not thread safe: one builder per thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VentorEngine {

class AssetBundleBuilder {
 public:
  // Throws ArgumentException for an empty name, a name with a NUL, a name of
  // more than 65535 bytes, or a name already added.
  AssetBundleBuilder& Add(std::string_view name, std::span<const std::uint8_t> bytes);
  AssetBundleBuilder& Add(std::string_view name, std::string_view text);

  std::vector<std::uint8_t> Build() const;
  // Replaces the file whole (temporary file, then rename); throws IOException.
  void WriteToFile(const std::string& path) const;

  std::size_t Count() const { return assets_.size(); }

 private:
  struct Asset {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Asset> assets_;
};

}  // namespace VentorEngine
