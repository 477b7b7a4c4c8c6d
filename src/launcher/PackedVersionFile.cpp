#include "launcher/PackedVersionFile.h"

#include <vector>

#include "launcher/MMO_MemoryStream.h"
#include "launcher/ZlibHelper.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/Utf.h"

namespace Main {
namespace {

using Net::Rt::SerializationException;

// Smallest records: the version text alone, and a package with empty texts.
constexpr std::size_t kVersionRecordMin = 2;
constexpr std::size_t kPackageRecordMin = 2 + 2 + 8 + 1 + 1;

// The managed runtime's white space, as String.Trim removes it.
bool IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string Trim(const std::string& text) {
  const std::u16string wide = Net::Rt::Utf8ToUtf16(text);
  std::size_t begin = 0, end = wide.size();
  while (begin < end && IsWhiteSpace(wide[begin])) ++begin;
  while (end > begin && IsWhiteSpace(wide[end - 1])) --end;
  if (begin == 0 && end == wide.size()) return text;
  return Net::Rt::Utf16ToUtf8(std::u16string_view(wide).substr(begin, end - begin));
}

// A flag byte that must be there: the stream's ReadBool reads false at the
// end, which would let a record cut short pass.
bool ReadFlag(MMO_MemoryStream& ms) {
  const int value = ms.ReadByte();
  if (value < 0) throw Net::Rt::IndexOutOfRangeException("flag byte missing");
  return value == 1;
}

}  // namespace

VersionDictionary PackedVersionFile::Parse(std::span<const std::uint8_t> bytes,
                                           std::string& version, std::size_t maxInflatedBytes) {
  std::vector<std::uint8_t> records;
  try {
    records = ZlibHelper::DeCompressBytes(bytes, maxInflatedBytes);
  } catch (const Net::Rt::IOException& e) {
    throw SerializationException(std::string("version file does not inflate: ") + e.what());
  }
  MMO_MemoryStream ms(std::move(records));
  const auto remaining = [&] { return static_cast<std::uint64_t>(ms.Length() - ms.Position()); };
  VersionDictionary dictionary;
  try {
    const std::int32_t count = ms.ReadInt();
    if (count < 1) return dictionary;
    // Every record needs its smallest form: a count that the rest of the
    // stream cannot hold, or past the input limits, is refused before
    // anything is read for it.
    const auto packages = static_cast<std::uint64_t>(count) - 1;
    if (remaining() < kVersionRecordMin ||
        !Net::Rt::CountFits(static_cast<std::int64_t>(packages), kPackageRecordMin,
                            static_cast<std::int64_t>(remaining() - kVersionRecordMin)))
      throw SerializationException("version file lists more records than it holds");
    std::string text = Trim(ms.ReadUTF8String());
    for (std::uint64_t i = 0; i < packages; ++i) {
      auto entry = std::make_shared<AssetBundleInfoEntity>();
      entry->AssetBundleName = ms.ReadUTF8String();
      entry->MD5 = ms.ReadUTF8String();
      entry->Size = ms.ReadULong();
      entry->IsFirstData = ReadFlag(ms);
      entry->IsEncrypt = ReadFlag(ms);
      const std::string name = entry->AssetBundleName;
      dictionary.Set(name, std::move(entry));
    }
    version = std::move(text);
  } catch (const Net::Rt::IndexOutOfRangeException&) {
    throw SerializationException("version file is cut short");
  }
  return dictionary;
}

}  // namespace Main
