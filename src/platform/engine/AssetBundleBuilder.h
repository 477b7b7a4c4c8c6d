// Writes content packages in the AssetBundle format: collect named assets,
// then take the package bytes or write them to a file. The inverse of
// AssetBundle's loader; used by the packer tool and by tests. Assets added
// from files are read when the package is written, in pieces, so a package
// never needs its assets in memory.
// Not thread safe: one builder per thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
  // The file's bytes as the asset `name`: its size and digest are taken now,
  // its bytes copied when the package is written (which fails if the file
  // changed meanwhile). Throws as Add, and IOException when it cannot be read.
  AssetBundleBuilder& AddFile(std::string_view name, const std::string& path);

  std::vector<std::uint8_t> Build() const;
  // Replaces the file whole (temporary file, then rename); throws IOException.
  void WriteToFile(const std::string& path) const;

  std::size_t Count() const { return assets_.size(); }

 private:
  struct Asset {
    std::string name;
    std::vector<std::uint8_t> bytes;  // unless read from `path`
    std::string path;
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> digest{};
  };
  using Sink = std::function<void(std::span<const std::uint8_t>)>;
  void CheckName(std::string_view name) const;
  void WriteTo(const Sink& sink) const;
  std::vector<Asset> assets_;
};

}  // namespace VentorEngine
