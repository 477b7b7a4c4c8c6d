#include "launcher/PackedVersionFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VersionFileWriter.h"
#include "platform/os/Zlib.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using Main::PackedVersionFile;
using Packer::VersionFileWriter;
using Bytes = std::vector<std::uint8_t>;

struct Parsed {
  std::string version;
  std::vector<std::string> rows;  // "name|md5|size|first|encrypt"
};

Parsed ParseRows(const Bytes& file, std::string version = "unchanged") {
  const auto d = PackedVersionFile::Parse(file, version);
  Parsed p{version, {}};
  for (const auto& [name, e] : d.Items())
    p.rows.push_back(name + "|" + e->MD5 + "|" + std::to_string(e->Size) + "|" +
                     (e->IsFirstData ? "1" : "0") + (e->IsEncrypt ? "1" : "0"));
  return p;
}

TEST(PackedVersionFileTest, ReadsVersionAndPackagesInOrder) {
  VersionFileWriter w("1.0.7");
  w.AddRaw("game/download/hotfix.assetbundle", "ABCDEF", 1234, 1, 0);
  w.AddRaw("game/a.assetbundle", "abcdef", 0, 0, 1);
  w.AddRaw("game/b.assetbundle", "", 0xFFFFFFFFFFFFull, 1, 1);
  const auto p = ParseRows(w.Build());
  EXPECT_EQ(p.version, "1.0.7");
  EXPECT_EQ(p.rows, (std::vector<std::string>{"game/download/hotfix.assetbundle|ABCDEF|1234|10",
                                              "game/a.assetbundle|abcdef|0|01",
                                              "game/b.assetbundle||281474976710655|11"}));
}

TEST(PackedVersionFileTest, RecordRules) {
  struct Case {
    const char* what;
    Bytes file;
    Parsed expected;
  };
  const Case cases[] = {
      {"the later record of a name wins in the first one's place",
       VersionFileWriter("1")
           .AddRaw("a", "1", 1, 1, 0)
           .AddRaw("b", "2", 2, 0, 0)
           .AddRaw("a", "3", 3, 0, 1)
           .Build(),
       {"1", {"a|3|3|01", "b|2|2|00"}}},
      {"a flag byte is true only when it is 1",
       VersionFileWriter("1")
           .AddRaw("a", "", 0, 2, 0xFF)
           .AddRaw("b", "", 0, 1, 1)
           .AddRaw("c", "", 0, 0x81, 0x10)
           .Build(),
       {"1", {"a||0|00", "b||0|11", "c||0|00"}}},
      {"the version text is trimmed, inner blanks kept",
       VersionFileWriter(" \t1.0 beta\r\n ").Build(),
       {"1.0 beta", {}}},
      {"trimming knows the wide blanks (U+3000, U+00A0)",
       VersionFileWriter("\u30002.0\u00a0").Build(),
       {"2.0", {}}},
      {"only a version: no packages", VersionFileWriter("3").Build(), {"3", {}}},
      {"count 0 leaves the version as it was",
       VersionFileWriter("3").CountOverride(0).Build(),
       {"unchanged", {}}},
      {"a negative count leaves the version as it was",
       VersionFileWriter("3").CountOverride(-5).AddRaw("a", "", 0, 0, 0).Build(),
       {"unchanged", {}}},
      {"records past the count are ignored",
       VersionFileWriter("4")
           .CountOverride(2)
           .AddRaw("a", "", 0, 0, 0)
           .AddRaw("b", "", 0, 0, 0)
           .Build(),
       {"4", {"a||0|00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = ParseRows(c.file);
    EXPECT_EQ(p.version, c.expected.version);
    EXPECT_EQ(p.rows, c.expected.rows);
  }
}

TEST(PackedVersionFileTest, EveryCutOfTheRecordsIsRejected) {
  VersionFileWriter w("1.0.0");
  w.AddRaw("game/a.assetbundle", "0123456789ABCDEF0123456789ABCDEF", 77, 1, 0);
  w.AddRaw("game/b.assetbundle", "FEDCBA9876543210FEDCBA9876543210", 88, 0, 0);
  const Bytes records = w.Records();
  for (std::size_t n = 0; n < records.size(); ++n) {
    SCOPED_TRACE(n);
    std::string version = "kept";
    EXPECT_THROW(PackedVersionFile::Parse(
                     Net::Os::Zlib::Compress(Bytes(records.begin(), records.begin() + n)), version),
                 Net::Rt::SerializationException);
    EXPECT_EQ(version, "kept");
  }
  EXPECT_EQ(ParseRows(Net::Os::Zlib::Compress(records)).rows.size(), 2u);
}

TEST(PackedVersionFileTest, DamagedStreamsAreRejected) {
  const Bytes good = VersionFileWriter("1").AddRaw("a", "b", 1, 1, 1).Build();
  Bytes flipped = good;
  flipped[flipped.size() / 2] ^= 0x40;
  const Bytes hugeCount = VersionFileWriter("1").CountOverride(0x7FFFFFFF).Build();
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"no bytes", {}},
      {"not a zlib stream", Bytes{'V', 'e', 'r', 's', 'i', 'o', 'n'}},
      {"zlib stream cut short", Bytes(good.begin(), good.end() - 3)},
      {"a flipped bit (checksum)", flipped},
      // Refused from the count alone, before a record is read.
      {"count of two billion records in a few bytes", hugeCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string version;
    EXPECT_THROW(PackedVersionFile::Parse(c.file, version), Net::Rt::SerializationException);
  }
}

TEST(PackedVersionFileTest, RecordCountPastTheInputLimitsIsRejected) {
  VersionFileWriter w("1");
  w.AddRaw("a", "", 0, 0, 0).AddRaw("b", "", 0, 0, 0).AddRaw("c", "", 0, 0, 0);
  const Bytes file = w.Build();
  EXPECT_EQ(ParseRows(file).rows.size(), 3u);
  Net::Rt::InputLimits limits;
  limits.MaxElements = 2;
  const Net::Rt::InputLimits::Scope lowered(limits);
  std::string version = "kept";
  try {
    PackedVersionFile::Parse(file, version);
    FAIL() << "read past the element limit";
  } catch (const Net::Rt::SerializationException& e) {
    EXPECT_STREQ(e.what(), "version file lists more records than it holds");
  }
  EXPECT_EQ(version, "kept");
}

TEST(PackedVersionFileTest, InflatedSizeIsCapped) {
  VersionFileWriter w("1");
  for (int i = 0; i < 100; ++i)
    w.AddRaw("game/p" + std::to_string(i), std::string(32, 'A'), 1, 0, 0);
  const Bytes file = w.Build();
  const std::size_t inflated = w.Records().size();
  std::string version;
  EXPECT_THROW(PackedVersionFile::Parse(file, version, inflated - 1),
               Net::Rt::SerializationException);
  EXPECT_EQ(PackedVersionFile::Parse(file, version, inflated).Count(), 100u);
}

}  // namespace
