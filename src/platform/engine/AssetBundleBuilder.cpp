#include "platform/engine/AssetBundleBuilder.h"

#include "platform/engine/AssetBundle.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Sha256.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {
namespace {

void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

AssetBundleBuilder& AssetBundleBuilder::Add(std::string_view name,
                                            std::span<const std::uint8_t> bytes) {
  if (name.empty() || name.find('\0') != std::string_view::npos || name.size() > 0xFFFF)
    throw Net::Rt::ArgumentException("invalid asset name", "name");
  for (const auto& a : assets_)
    if (a.name == name)
      throw Net::Rt::ArgumentException("asset added twice: " + std::string(name), "name");
  assets_.push_back(Asset{std::string(name), {bytes.begin(), bytes.end()}});
  return *this;
}

AssetBundleBuilder& AssetBundleBuilder::Add(std::string_view name, std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  return Add(name, std::span<const std::uint8_t>(p, text.size()));
}

std::vector<std::uint8_t> AssetBundleBuilder::Build() const {
  std::vector<std::uint8_t> out(AssetBundle::kMagic, AssetBundle::kMagic + 4);
  PutNumber(out, AssetBundle::kFormatVersion, 4);
  PutNumber(out, assets_.size(), 4);
  for (const auto& a : assets_) {
    PutNumber(out, a.name.size(), 2);
    out.insert(out.end(), a.name.begin(), a.name.end());
    PutNumber(out, a.bytes.size(), 8);
    const auto digest = Net::Os::Sha256::Hash(a.bytes);
    out.insert(out.end(), digest.begin(), digest.end());
  }
  for (const auto& a : assets_) out.insert(out.end(), a.bytes.begin(), a.bytes.end());
  return out;
}

void AssetBundleBuilder::WriteToFile(const std::string& path) const {
  Net::Os::AtomicFile::Write(path, Build());
}

}  // namespace VentorEngine
