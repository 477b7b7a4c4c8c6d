#include "platform/engine/AssetBundleBuilder.h"

#include <cstdio>
#include <fstream>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/internal/PackageDigest.h"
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
    const auto digest = detail::PackageDigest(a.bytes);
    out.insert(out.end(), digest.begin(), digest.end());
  }
  for (const auto& a : assets_) out.insert(out.end(), a.bytes.begin(), a.bytes.end());
  return out;
}

void AssetBundleBuilder::WriteToFile(const std::string& path) const {
  const auto bytes = Build();
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      throw Net::Rt::IOException("cannot write content package " + path);
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw Net::Rt::IOException("cannot replace content package " + path);
  }
}

}  // namespace VentorEngine
