/*
 * Checks the package format from both sides: AssetBundleBuilder writes packages, AssetBundle
 * parses them, and hand-made bytes cover what the builder will not produce. A package is a 12-byte
 * header, then a table with a name, size and digest for each asset, then the asset data back to
 * back in table order. Parse throws on bad input, whereas LoadFromFile and LoadFromMemory return
 * null. Builders fed from files read them again when writing, so those files must stay unchanged
 * between the two steps.
 */
#include "platform/engine/AssetBundle.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/AssetBundleBuilder.h"
#include "platform/engine/LogCapture.h"
#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"

namespace {

using VentorEngine::AssetBundle;
using VentorEngine::AssetBundleBuilder;
using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The empty asset sits between two others on purpose, so a zero size has to leave the offsets of
// its neighbours right.
Bytes SamplePackage() {
  AssetBundleBuilder b;
  b.Add("Tarnwick.dll.bytes", std::string_view("main module"));
  b.Add("empty.bytes", std::string_view(""));
  b.Add("gameentry.prefab", std::string_view("{\"name\":\"GameEntry\"}"));
  return b.Build();
}

// Offset of the first asset's data in SamplePackage().
std::size_t DataStart() {
  // The header is magic, version and count, 4 bytes each. A table entry is a 2-byte name length,
  // the name, an 8-byte size and a 32-byte digest, here 60, 53 and 58 bytes, so the data starts at
  // 12 + 171 = 183.
  std::size_t at = 12;
  for (std::string_view n : {"Tarnwick.dll.bytes", "empty.bytes", "gameentry.prefab"})
    at += 2 + n.size() + 8 + 32;
  return at;
}

TEST(AssetBundleTest, RoundTripKeepsNamesOrderAndBytes) {
  auto bundle = AssetBundle::Parse(SamplePackage());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"Tarnwick.dll.bytes", "empty.bytes", "gameentry.prefab"}));
  auto main = bundle->LoadAsset("Tarnwick.dll.bytes");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name(), "Tarnwick.dll.bytes");
  EXPECT_EQ(main->text(), "main module");
  EXPECT_EQ(Bytes(main->bytes().begin(), main->bytes().end()), Of("main module"));
  auto empty = bundle->LoadAsset("empty.bytes");
  // An asset without bytes is still an asset; null is kept for names that are not in the package.
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->bytes().empty());
  EXPECT_EQ(bundle->LoadAsset("gameentry.prefab")->text(), "{\"name\":\"GameEntry\"}");
  // Names match exactly: no case folding, no extension guessing.
  EXPECT_EQ(bundle->LoadAsset("tarnwick.dll.bytes"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("gameentry"), nullptr);
  EXPECT_FALSE(bundle->Contains("missing"));
}

TEST(AssetBundleTest, AssetOutlivesItsPackage) {
  std::shared_ptr<VentorEngine::TextAsset> asset;
  {
    auto bundle = AssetBundle::Parse(SamplePackage());
    // The bundle is destroyed at the closing brace, so the asset must itself keep its bytes alive.
    asset = bundle->LoadAsset("Tarnwick.dll.bytes");
  }
  EXPECT_EQ(asset->text(), "main module");
}

TEST(AssetBundleTest, EmptyPackageLoads) {
  auto bundle = AssetBundle::Parse(AssetBundleBuilder().Build());
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
}

TEST(AssetBundleTest, EveryTruncationIsRejected) {
  const Bytes good = SamplePackage();
  // Cuts at each length from 0 to one byte short, so the break falls in the header, the table and
  // the data in turn. The full length is left out because it is valid.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_THROW(AssetBundle::Parse(Bytes(good.begin(), good.begin() + n)),
                 Net::Rt::SerializationException);
  }
}

// A package written by hand, to make what the builder refuses to make.
struct RawEntry {
  std::string name;
  // Written as given, with no tie to the real data length, so a row can claim a false size.
  std::uint64_t size;
  // The bytes whose digest goes into the table; they need not be the bytes stored in the data
  // part.
  Bytes digestOf;
};
// The count is likewise independent of the entries, and data is appended as is. Keeping these
// apart lets a row break one rule while the others hold.
Bytes RawPackage(std::uint32_t version, std::uint32_t count, const std::vector<RawEntry>& entries,
                 const Bytes& data) {
  Bytes out = Of("VEPK");
  auto put = [&](std::uint64_t v, int w) {
    // Integers are stored lowest byte first: version 2 in four bytes is 02 00 00 00.
    for (int i = 0; i < w; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(version, 4);
  put(count, 4);
  for (const auto& e : entries) {
    put(e.name.size(), 2);
    out.insert(out.end(), e.name.begin(), e.name.end());
    put(e.size, 8);
    // Take the real digest from a one-asset package of the same bytes.
    AssetBundleBuilder one;
    one.Add("x", e.digestOf);
    const Bytes built = one.Build();
    // The name "x" takes one byte, so the digest begins at 12 + 2 + 1 + 8 = 23 and ends before 55.
    // A change to the header or entry layout has to be repeated here and in DataStart.
    out.insert(out.end(), built.begin() + 12 + 2 + 1 + 8, built.begin() + 12 + 2 + 1 + 8 + 32);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(AssetBundleTest, MalformedPackagesAreRejected) {
  const Bytes ab = Of("ab");
  Bytes badMagic = SamplePackage();
  badMagic[0] = 'X';
  Bytes flipped = SamplePackage();
  flipped[DataStart() + 3] ^= 0x01;  // one bit of the first asset
  Bytes trailing = SamplePackage();
  trailing.push_back(0);

  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Rows aim at one rule each. The duplicate-name row, for instance, has correct sizes and
  // digests, so only the repeated name can cause its refusal. The size near 2^64 would wrap around
  // if it were added to an offset before being compared with the end.
  const Case cases[] = {
      {"wrong magic", badMagic},
      {"unknown version", RawPackage(2, 1, {{"a", 2, ab}}, ab)},
      // Count far beyond what the bytes could hold: refused before any allocation.
      {"count beyond the bytes", RawPackage(1, 0xFFFFFFFF, {{"a", 2, ab}}, ab)},
      {"count one more than listed", RawPackage(1, 2, {{"a", 2, ab}}, ab)},
      {"duplicate name", RawPackage(1, 2, {{"a", 1, Of("a")}, {"a", 1, Of("b")}}, ab)},
      {"empty name", RawPackage(1, 1, {{"", 2, ab}}, ab)},
      {"name with NUL", RawPackage(1, 1, {{std::string("a\0b", 3), 2, ab}}, ab)},
      {"size past the end", RawPackage(1, 1, {{"a", 3, ab}}, ab)},
      {"size near 2^64", RawPackage(1, 1, {{"a", ~std::uint64_t{0}, ab}}, ab)},
      {"sizes short of the end", RawPackage(1, 1, {{"a", 1, Of("a")}}, ab)},
      {"digest of other bytes", RawPackage(1, 1, {{"a", 2, Of("ba")}}, ab)},
      {"one flipped bit in an asset", flipped},
      {"byte after the last asset", trailing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(AssetBundle::Parse(c.bytes), Net::Rt::SerializationException);
  }
  // The well-formed twin of the rows above loads.
  EXPECT_NE(AssetBundle::Parse(RawPackage(1, 1, {{"a", 2, ab}}, ab)), nullptr);
}

TEST(AssetBundleTest, LimitsBoundCountAndSize) {
  const Bytes good = SamplePackage();
  AssetBundle::Limits fewAssets;
  fewAssets.maxAssets = 2;
  EXPECT_THROW(AssetBundle::Parse(good, fewAssets), Net::Rt::SerializationException);
  AssetBundle::Limits small;
  // The byte limit is inclusive: one below the package size is refused, the exact size is
  // accepted.
  small.maxPackageBytes = good.size() - 1;
  EXPECT_THROW(AssetBundle::Parse(good, small), Net::Rt::SerializationException);
  small.maxPackageBytes = good.size();
  EXPECT_NE(AssetBundle::Parse(good, small), nullptr);
}

TEST(AssetBundleTest, LoadFromFileGivesNullAndLogsOnFailure) {
  Net::Test::TempFolder dir("bundle-test");
  VentorEngine::LogCapture log;
  AssetBundleBuilder().Add("a.bytes", std::string_view("abc")).WriteToFile(dir.File("ok.pkg"));
  auto bundle = AssetBundle::LoadFromFile(dir.File("ok.pkg"));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->LoadAsset("a.bytes")->text(), "abc");
  // No file with the .tmp suffix may remain beside the package after a successful write.
  EXPECT_FALSE(std::filesystem::exists(dir.File("ok.pkg.tmp")));

  EXPECT_EQ(AssetBundle::LoadFromFile(dir.File("missing.pkg")), nullptr);
  EXPECT_TRUE(log.Contains(VentorEngine::LogType::Error, "missing.pkg"));

  {
    std::ofstream out(dir.File("bad.pkg"), std::ios::binary);
    // The magic is right, so the failure comes from what follows it. The block closes the stream,
    // which puts the bytes on disk before the load.
    out << "VEPK garbage";
  }
  EXPECT_EQ(AssetBundle::LoadFromFile(dir.File("bad.pkg")), nullptr);
  EXPECT_TRUE(log.Contains(VentorEngine::LogType::Error, "bad.pkg"));
  EXPECT_EQ(AssetBundle::LoadFromMemory(Of("nope")), nullptr);
}

TEST(AssetBundleBuilderTest, RefusesNamesThePackageCannotHold) {
  AssetBundleBuilder b;
  b.Add("a", std::string_view("1"));
  // The name length is stored in two bytes, so 0xFFFF is the longest that fits and 0x10000 would
  // be written as 0.
  const std::string tooLong(0x10000, 'n');
  const std::string withNul("a\0b", 3);
  for (std::string_view name : {std::string_view(""), std::string_view("a"),
                                std::string_view(tooLong), std::string_view(withNul)}) {
    SCOPED_TRACE(name.size());
    EXPECT_THROW(b.Add(name, std::string_view("x")), Net::Rt::ArgumentException);
  }
  // Refused names leave the builder as it was, still holding its one asset and usable for more.
  EXPECT_EQ(b.Count(), 1u);
  b.Add(std::string(0xFFFF, 'n'), std::string_view("longest name"));
  EXPECT_EQ(AssetBundle::Parse(b.Build())->LoadAsset(std::string(0xFFFF, 'n'))->text(),
            "longest name");
}

TEST(AssetBundleBuilderTest, AssetsFromFilesAreCopiedInPiecesAndMustNotChange) {
  Net::Test::TempFolder dir("bundle-test");
  // Larger than the copy's piece, not a multiple of it.
  std::string big(3 * (1 << 20) + 7, '\0');
  // Multiplying by 131 alone repeats after 256 bytes, which would make all 1 MiB pieces alike. The
  // i / 977 term shifts each piece against the one before, so a swapped or repeated piece shows
  // up.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + i / 977);
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read.
  std::ofstream(dir.File("big.bin"), std::ios::binary) << big;
  std::ofstream(dir.File("small.txt"), std::ios::binary) << "small";

  AssetBundleBuilder fromMemory, fromFiles;
  fromMemory.Add("big.bin", std::string_view(big)).Add("small.txt", std::string_view("small"));
  fromFiles.AddFile("big.bin", dir.File("big.bin")).AddFile("small.txt", dir.File("small.txt"));
  fromFiles.WriteToFile(dir.File("out.bundle"));
  std::ifstream in(dir.File("out.bundle"), std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(written == fromMemory.Build());  // megabytes: no dump on a mismatch
  EXPECT_TRUE(fromFiles.Build() == written);

  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"same size, other bytes", "SMALL"},
      {"grew", "small and more"},
      {"shrank", "sm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the content that the previous round overwrote, so AddFile again sees the original
    // five bytes.
    std::ofstream(dir.File("small.txt"), std::ios::binary) << "small";
    AssetBundleBuilder b;
    b.AddFile("small.txt", dir.File("small.txt"));
    // Changed after AddFile and before writing. SMALL has the same length as small, so a size
    // check alone would let it through.
    std::ofstream(dir.File("small.txt"), std::ios::binary) << c.content;
    EXPECT_THROW(b.WriteToFile(dir.File("out.bundle")), Net::Rt::IOException);
    // The package written before stays whole; no temporary is left.
    EXPECT_NE(AssetBundle::LoadFromFile(dir.File("out.bundle")), nullptr);
  }
  std::size_t entries = 0;
  // An empty name yields the folder itself. A leftover temporary would raise the count to four.
  for (const auto& e : std::filesystem::directory_iterator(dir.File("")))
    entries += !e.is_directory();
  EXPECT_EQ(entries, 3u);  // big.bin, small.txt, out.bundle
  // A file that cannot be opened is reported at AddFile, not later when the package is written.
  EXPECT_THROW(AssetBundleBuilder().AddFile("x", dir.File("none")), Net::Rt::IOException);
}

}  // namespace
