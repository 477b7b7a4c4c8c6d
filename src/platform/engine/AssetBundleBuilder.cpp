/*
 * Gathers assets, then writes the package in one forward pass: header and index first, asset bytes
 * after. Since the index comes before the data, each size and digest must be known before writing
 * starts, so they are taken when an asset is added. Build and WriteToFile share that pass and
 * differ only in the sink that receives the pieces.
 */
#include "platform/engine/AssetBundleBuilder.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/AssetBundle.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Sha256.h"
#include "platform/runtime/Exceptions.h"

namespace VentorEngine {
namespace {

// Writes the lowest byte first and drops bits beyond the width: 0x0102 in two bytes gives 02 01.
void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// The size bound comes from the two-byte length field in the index. The duplicate search is
// linear, so the cost of adding many assets grows with the square of their number.
void AssetBundleBuilder::CheckName(std::string_view name) const {
  if (name.empty() || name.find('\0') != std::string_view::npos || name.size() > 0xFFFF)
    throw Net::Rt::ArgumentException("invalid asset name", "name");
  for (const auto& a : assets_)
    if (a.name == name)
      throw Net::Rt::ArgumentException("asset added twice: " + std::string(name), "name");
}

AssetBundleBuilder& AssetBundleBuilder::Add(std::string_view name,
                                            std::span<const std::uint8_t> bytes) {
  CheckName(name);
  Asset asset;
  asset.name = std::string(name);
  asset.bytes.assign(bytes.begin(), bytes.end());
  asset.size = bytes.size();
  asset.digest = Net::Os::Sha256::Hash(bytes);
  assets_.push_back(std::move(asset));
  return *this;
}

AssetBundleBuilder& AssetBundleBuilder::Add(std::string_view name, std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  return Add(name, std::span<const std::uint8_t>(p, text.size()));
}

AssetBundleBuilder& AssetBundleBuilder::AddFile(std::string_view name, const std::string& path) {
  CheckName(name);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw Net::Rt::IOException("cannot read " + path + ": " + ec.message());
  Asset asset;
  asset.name = std::string(name);
  asset.path = path;
  asset.size = size;
  // Size and digest come from two separate looks at the file. If its length changes in between,
  // they disagree and WriteTo throws.
  asset.digest = Net::Os::Sha256::HashFile(path);
  assets_.push_back(std::move(asset));
  return *this;
}

void AssetBundleBuilder::WriteTo(const Sink& sink) const {
  std::vector<std::uint8_t> out(AssetBundle::kMagic, AssetBundle::kMagic + 4);
  PutNumber(out, AssetBundle::kFormatVersion, 4);
  PutNumber(out, assets_.size(), 4);
  for (const auto& a : assets_) {
    PutNumber(out, a.name.size(), 2);
    out.insert(out.end(), a.name.begin(), a.name.end());
    PutNumber(out, a.size, 8);
    out.insert(out.end(), a.digest.begin(), a.digest.end());
  }
  // From here on a throw leaves the sink with part of a package, so a sink must be able to discard
  // what it got.
  sink(out);
  std::vector<std::uint8_t> chunk;
  for (const auto& a : assets_) {
    // An empty path marks an asset held in memory; AddFile cannot add one, as file_size fails on
    // an empty path.
    if (a.path.empty()) {
      sink(a.bytes);
      continue;
    }
    // The bytes copied must be the bytes the index describes.
    std::ifstream in(a.path, std::ios::binary);
    if (!in) throw Net::Rt::IOException("cannot read " + a.path);
    chunk.resize(1 << 20);
    Net::Os::Sha256 digest;
    std::uint64_t copied = 0;
    while (in) {
      in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
      // The last, short read sets the fail bit but still delivers bytes, so the count decides, not
      // the stream state. A file of exactly one chunk needs a second read, which returns 0.
      const auto got = static_cast<std::size_t>(in.gcount());
      if (got == 0) break;
      const std::span<const std::uint8_t> piece(chunk.data(), got);
      digest.Update(piece);
      copied += got;
      // Stops before passing on the surplus, so a file that keeps growing cannot keep the loop
      // running; the size test below then throws.
      if (copied > a.size) break;
      sink(piece);
    }
    if (in.bad() || copied != a.size || digest.Final() != a.digest)
      throw Net::Rt::IOException(a.path + " changed or could not be read while it was packed");
  }
}

std::vector<std::uint8_t> AssetBundleBuilder::Build() const {
  std::vector<std::uint8_t> out;
  WriteTo([&out](std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  });
  return out;
}

void AssetBundleBuilder::WriteToFile(const std::string& path) const {
  Net::Os::AtomicFile::Write(path,
                             [this](const Net::Os::AtomicFile::Sink& sink) { WriteTo(sink); });
}

}  // namespace VentorEngine
