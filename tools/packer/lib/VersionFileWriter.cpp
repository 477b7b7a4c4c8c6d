#include "VersionFileWriter.h"

#include <filesystem>

#include "launcher/EncryptUtil.h"
#include "launcher/MMO_MemoryStream.h"
#include "launcher/ZlibHelper.h"
#include "platform/os/AtomicFile.h"
#include "platform/runtime/Exceptions.h"

namespace Packer {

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
  MMO_MemoryStream ms;
  ms.WriteInt(count_.value_or(static_cast<std::int32_t>(records_.size() + 1)));
  ms.WriteUTF8String(version_);
  for (const auto& r : records_) {
    ms.WriteUTF8String(r.name);
    ms.WriteUTF8String(r.md5);
    ms.WriteULong(r.size);
    ms.WriteByte(r.first);
    ms.WriteByte(r.encrypt);
  }
  return ms.ToArray();
}

std::vector<std::uint8_t> VersionFileWriter::Build() const {
  return ZlibHelper::CompressBytes(Records(), 9);
}

void VersionFileWriter::WriteToFile(const std::string& path) const {
  Net::Os::AtomicFile::Write(path, Build());
}

Main::AssetBundleInfoEntity VersionFileWriter::EntryForFile(const std::string& name,
                                                            const std::string& path,
                                                            bool isFirstData, bool isEncrypt) {
  Main::AssetBundleInfoEntity e;
  e.AssetBundleName = name;
  e.MD5 = EncryptUtil::GetFileMD5(path);
  if (e.MD5.empty()) throw Net::Rt::IOException("cannot read " + path);
  e.Size = std::filesystem::file_size(path);
  e.IsFirstData = isFirstData;
  e.IsEncrypt = isEncrypt;
  return e;
}

}  // namespace Packer
