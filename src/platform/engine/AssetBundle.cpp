/*
 * Turns package bytes into an immutable set of named assets. Both loaders end in Parse, which
 * reads the whole index, then walks the asset bytes to check sizes and digests, and only then
 * gives the buffer to the bundle. The loaders turn its exceptions into a log line and null. A
 * lookup goes from name to index position to an offset and size within the one shared buffer.
 */
#include "platform/engine/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/engine/Debug.h"
#include "platform/os/Sha256.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace VentorEngine {
namespace {

using Net::Rt::SerializationException;

// Bounds-checked little-endian reads over the package bytes.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Remaining() const { return bytes_.size() - pos_; }
  std::size_t Position() const { return pos_; }

  // Compares n with what remains instead of adding it to pos_, so a huge n cannot wrap past the
  // check. The returned span points into the buffer and must not outlive it.
  std::span<const std::uint8_t> Take(std::size_t n, const char* what) {
    if (n > Remaining())
      throw SerializationException(std::string("content package truncated in ") + what);
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  // Folds from the last byte down, so the first byte ends up lowest: the bytes 01 02 give 0x02,
  // then 0x0201. Widths above 8 would shift high bytes out.
  std::uint64_t Number(std::size_t width, const char* what) {
    const auto b = Take(width, what);
    std::uint64_t v = 0;
    for (std::size_t i = width; i-- > 0;) v = (v << 8) | b[i];
    return v;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The smallest index entry: a one-byte name, its length, size and digest.
constexpr std::size_t kMinEntryBytes = 2 + 1 + 8 + AssetBundle::kDigestSize;

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::Parse(std::vector<std::uint8_t> bytes, Limits limits) {
  if (bytes.size() > limits.maxPackageBytes)
    throw SerializationException("content package larger than the limit");
  // The digests collected below are spans into this buffer, so it must stay alive and unchanged
  // until the second pass is done.
  auto data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  Reader r(*data);
  const auto magic = r.Take(sizeof(kMagic), "magic");
  if (std::memcmp(magic.data(), kMagic, sizeof(kMagic)) != 0)
    throw SerializationException("not a content package");
  if (r.Number(4, "version") != kFormatVersion)
    throw SerializationException("content package of an unknown format version");
  const std::uint64_t count = r.Number(4, "asset count");
  // Tested before the reserves below, so a corrupt count cannot ask for a huge allocation. An
  // entry takes at least 2 + 1 + 8 + 32 = 43 bytes, so 100 remaining bytes can hold two at most.
  if (count > limits.maxAssets ||
      !Net::Rt::CountFits(static_cast<std::int64_t>(count), kMinEntryBytes,
                          static_cast<std::int64_t>(r.Remaining())))
    throw SerializationException("content package asset count out of range");

  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  struct Pending {
    std::uint64_t size;
    std::span<const std::uint8_t> digest;
  };
  std::vector<Pending> pending;
  pending.reserve(count);
  bundle->entries_.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto length = static_cast<std::size_t>(r.Number(2, "asset name"));
    const auto nameBytes = r.Take(length, "asset name");
    std::string name(nameBytes.begin(), nameBytes.end());
    if (name.empty() || name.find('\0') != std::string::npos)
      throw SerializationException("content package asset with an invalid name");
    const std::uint64_t size = r.Number(8, "asset size");
    const auto digest = r.Take(kDigestSize, "asset digest");
    // The name is copied here because the error text and the entry still need it. The position
    // stored is the one that the push_back below is about to fill.
    if (!bundle->byName_.emplace(name, bundle->entries_.size()).second)
      throw SerializationException("content package lists an asset twice: " + name);
    // Offset and size stay 0 until the second pass, because the data starts only where the whole
    // index ends.
    bundle->entries_.push_back(Entry{std::move(name), 0, 0});
    pending.push_back(Pending{size, digest});
  }

  // The sizes must cover the rest of the file exactly; adding them up one by
  // one against what remains cannot overflow.
  std::size_t offset = r.Position();
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].size > data->size() - offset)
      throw SerializationException("content package asset runs past the end: " +
                                   bundle->entries_[i].name);
    // The check above bounds the size by the buffer, so narrowing it to size_t loses nothing even
    // where size_t has 32 bits.
    const auto size = static_cast<std::size_t>(pending[i].size);
    const std::span<const std::uint8_t> asset(data->data() + offset, size);
    const auto actual = Net::Os::Sha256::Hash(asset);
    if (!std::equal(actual.begin(), actual.end(), pending[i].digest.begin()))
      throw SerializationException("content package asset fails its digest: " +
                                   bundle->entries_[i].name);
    bundle->entries_[i].offset = offset;
    bundle->entries_[i].size = size;
    offset += size;
  }
  // With no assets, offset is still at the end of the header, so an empty package must be exactly
  // 4 + 4 + 4 = 12 bytes long.
  if (offset != data->size())
    throw SerializationException("content package has bytes after its last asset");
  bundle->data_ = std::move(data);
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::Parse(std::vector<std::uint8_t> bytes) {
  return Parse(std::move(bytes), Limits{});
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
  return LoadFromMemory(std::move(bytes), Limits{});
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  return LoadFromFile(path, Limits{});
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                         Limits limits) {
  // Catches std::exception rather than only the parse error, so a failed allocation inside Parse
  // also ends as null.
  try {
    return Parse(std::move(bytes), limits);
  } catch (const std::exception& e) {
    Debug::LogError("Failed to load content package from memory: " + std::string(e.what()));
    return nullptr;
  }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, Limits limits) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Debug::LogError("Unable to open content package file: " + path);
    return nullptr;
  }
  // The stream was opened at its end, so this is the file's length. A failure gives -1, which must
  // be rejected before the cast to unsigned; the limit is tested before the buffer is allocated.
  const std::streamoff end = in.tellg();
  if (end < 0 || static_cast<std::uint64_t>(end) > limits.maxPackageBytes) {
    Debug::LogError("Content package file too large or unreadable: " + path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end));
  in.seekg(0);
  // An empty file skips the read and goes on to Parse, which rejects it as truncated. A file that
  // has shrunk since it was measured fails the read.
  if (!bytes.empty() &&
      !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Debug::LogError("Unable to read content package file: " + path);
    return nullptr;
  }
  try {
    return Parse(std::move(bytes), limits);
  } catch (const std::exception& e) {
    Debug::LogError("Failed to load content package " + path + ": " + e.what());
    return nullptr;
  }
}

// Makes a new TextAsset on every call, so two lookups of one name give distinct objects. Each is
// handed the shared buffer and a range in it, not a copy of the bytes.
std::shared_ptr<TextAsset> AssetBundle::LoadAsset(std::string_view name) const {
  const auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  const Entry& e = entries_[it->second];
  return std::make_shared<TextAsset>(e.name, data_, e.offset, e.size);
}

bool AssetBundle::Contains(std::string_view name) const { return byName_.contains(name); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.name);
  return names;
}

}  // namespace VentorEngine
