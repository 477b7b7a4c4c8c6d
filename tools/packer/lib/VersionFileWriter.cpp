#include "VersionFileWriter.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <openssl/evp.h>

#include "platform/runtime/Exceptions.h"

namespace Packer {
namespace {

void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  if (text.size() > 0xFFFF) throw Net::Rt::ArgumentException("text longer than 65535 bytes");
  PutNumber(out, text.size(), 2);
  out.insert(out.end(), text.begin(), text.end());
}

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
    throw Net::Rt::InvalidOperationException("MD5 failed");
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

}  // namespace

VersionFileWriter& VersionFileWriter::Add(const Main::AssetBundleInfoEntity& entry) {
  return AddRaw(entry.AssetBundleName, entry.MD5, entry.Size, entry.IsFirstData ? 1 : 0,
                entry.IsEncrypt ? 1 : 0);
}

VersionFileWriter& VersionFileWriter::AddRaw(const std::string& name, const std::string& md5,
                                             std::uint64_t size, std::uint8_t isFirstData,
                                             std::uint8_t isEncrypt) {
  records_.push_back(Record{name, md5, size, isFirstData, isEncrypt});
  return *this;
}

VersionFileWriter& VersionFileWriter::CountOverride(std::int32_t count) {
  count_ = count;
  return *this;
}

std::vector<std::uint8_t> VersionFileWriter::Records() const {
  std::vector<std::uint8_t> out;
  const auto count = count_.value_or(static_cast<std::int32_t>(records_.size() + 1));
  PutNumber(out, static_cast<std::uint32_t>(count), 4);
  PutText(out, version_);
  for (const auto& r : records_) {
    PutText(out, r.name);
    PutText(out, r.md5);
    PutNumber(out, r.size, 8);
    out.push_back(r.first);
    out.push_back(r.encrypt);
  }
  return out;
}

std::vector<std::uint8_t> VersionFileWriter::Build() const { return Compress(Records()); }

void VersionFileWriter::WriteToFile(const std::string& path) const { WriteFile(path, Build()); }

std::vector<std::uint8_t> VersionFileWriter::Compress(std::span<const std::uint8_t> bytes) {
  uLongf length = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(length);
  if (compress2(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw Net::Rt::InvalidOperationException("zlib compression failed");
  out.resize(length);
  return out;
}

void VersionFileWriter::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      throw Net::Rt::IOException("cannot write " + path);
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw Net::Rt::IOException("cannot replace " + path);
  }
}

Main::AssetBundleInfoEntity VersionFileWriter::EntryForFile(const std::string& name,
                                                            const std::string& path,
                                                            bool isFirstData, bool isEncrypt) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Net::Rt::IOException("cannot read " + path);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  Main::AssetBundleInfoEntity e;
  e.AssetBundleName = name;
  e.MD5 = Md5Hex(bytes);
  e.Size = bytes.size();
  e.IsFirstData = isFirstData;
  e.IsEncrypt = isEncrypt;
  return e;
}

}  // namespace Packer
