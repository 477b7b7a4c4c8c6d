#include "platform/os/AtomicFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace {

// A reader racing a writer sees one whole version or the other, never a mix
// or a truncated file.
TEST(AtomicFileConcurrencyTest, ReadersNeverSeeAPartialFile) {
  const Net::Test::TempFolder dir("atomic-race");
  const std::string path = dir.File("f");
  const std::string a(4000, 'a'), b(9000, 'b');
  Net::Os::AtomicFile::Write(path, std::string_view(a));
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::jthread reader([&] {
    while (!done.load()) {
      std::ifstream in(path, std::ios::binary);
      const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (got != a && got != b) torn.fetch_add(1);
    }
  });
  for (int i = 0; i < 200; ++i) Net::Os::AtomicFile::Write(path, std::string_view(i % 2 ? a : b));
  done = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
