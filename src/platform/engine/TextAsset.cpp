#include "platform/engine/TextAsset.h"

#include "platform/runtime/Exceptions.h"

namespace VentorEngine {

TextAsset::TextAsset(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> storage,
                     std::size_t offset, std::size_t size)
    : name_(std::move(name)), storage_(std::move(storage)), offset_(offset), size_(size) {
  if (!storage_) throw Net::Rt::ArgumentNullException("storage");
  if (offset_ > storage_->size() || size_ > storage_->size() - offset_)
    throw Net::Rt::ArgumentOutOfRangeException("size");
}

std::span<const std::uint8_t> TextAsset::bytes() const {
  return std::span<const std::uint8_t>(storage_->data() + offset_, size_);
}

std::string TextAsset::text() const {
  const auto b = bytes();
  return std::string(b.begin(), b.end());
}

}  // namespace VentorEngine
