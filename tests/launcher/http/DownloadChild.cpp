// A process that downloads one package into a persistent folder, for the
// test that kills it mid-transfer and resumes in-process from what it left.
//
// usage: launcher_download_child <base url> <persistent folder> <name> <md5> <size>
// Exits 0 when the package is installed, 2 when it gave up, 3 on time-out.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "launcher/AssetBundleInfoEntity.h"
#include "support/DownloadHarness.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: launcher_download_child <base url> <persistent> <name> <md5> <size>\n";
    return 64;
  }
  Main::Testing::DownloadHarness harness(argv[1], {}, argv[2]);
  auto entry = std::make_shared<Main::AssetBundleInfoEntity>();
  entry->AssetBundleName = argv[3];
  entry->MD5 = argv[4];
  entry->Size = std::strtoull(argv[5], nullptr, 10);
  harness.Register(entry);
  harness.Manager().Retry(0);
  harness.Manager().FlushSize(0);  // every frame's bytes reach the file at once
  int result = 3;
  harness.Manager().BeginDownloadSingle(
      entry->AssetBundleName, nullptr, [&](const std::string&) { result = 0; },
      [&](const std::string&) { result = 2; });
  harness.RunUntil([&] { return result != 3; }, std::chrono::seconds(60));
  return result;
}
