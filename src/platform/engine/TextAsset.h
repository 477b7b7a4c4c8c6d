// One named binary asset of a content package: its bytes, read raw (code
// modules, metadata images, templates) or as UTF-8 text. The bytes are a view
// into the package's verified, immutable data, which the asset keeps alive.
// Immutable after creation: any thread may read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace VentorEngine {

class TextAsset {
 public:
  TextAsset(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> storage,
            std::size_t offset, std::size_t size);

  const std::string& name() const { return name_; }
  std::span<const std::uint8_t> bytes() const;
  // The bytes as text, byte for byte (no decoding or byte-order-mark handling).
  std::string text() const;

 private:
  std::string name_;
  std::shared_ptr<const std::vector<std::uint8_t>> storage_;
  std::size_t offset_;
  std::size_t size_;
};

}  // namespace VentorEngine
