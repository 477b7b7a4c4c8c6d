/*
 * Checks that the device identifier is created once, stored in a file below the persistent data
 * path and read back from there. UseFolder redirects that path, so each folder name acts as a
 * separate device. The path is global to the process, which is why the fixture saves it before a
 * test and restores it afterwards.
 */
#include "launcher/DeviceUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class DeviceUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = VentorEngine::Application::persistentDataPath(); }
  // Runs before folder_ is destroyed, so the global path stops naming the temporary folder while
  // that object still exists.
  void TearDown() override { VentorEngine::Application::SetPersistentDataPath(previous_); }
  void UseFolder(const std::string& name) {
    VentorEngine::Application::SetPersistentDataPath((dir_ / name).string());
  }
  std::string Stored(const std::string& name) const {
    std::ifstream in(dir_ / name / VentorEngine::SystemInfo::kIdentifierFileName);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string previous_;
  Net::Test::TempFolder folder_{"device"};
  const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(DeviceUtilTest, IdentifierIsRandomAndKeptBesideThePreferences) {
  UseFolder("one");
  const std::string id = DeviceUtil::DeviceIdentifier();
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(DeviceUtil::DeviceIdentifier(), id);
  EXPECT_EQ(Stored("one"), id);

  UseFolder("two");  // another device's storage: another identifier
  EXPECT_NE(DeviceUtil::DeviceIdentifier(), id);
}

TEST_F(DeviceUtilTest, StoredIdentifierIsReusedAndAGarbledOneReplaced) {
  fs::create_directories(dir_ / "kept");
  // The file ends in a newline that the returned identifier must not contain.
  std::ofstream(dir_ / "kept" / VentorEngine::SystemInfo::kIdentifierFileName)
      << "00112233445566778899aabbccddeeff\n";
  UseFolder("kept");
  EXPECT_EQ(DeviceUtil::DeviceIdentifier(), "00112233445566778899aabbccddeeff");

  fs::create_directories(dir_ / "garbled");
  std::ofstream(dir_ / "garbled" / VentorEngine::SystemInfo::kIdentifierFileName) << "not-an-id";
  UseFolder("garbled");
  const std::string id = DeviceUtil::DeviceIdentifier();
  EXPECT_EQ(id.size(), 32u);
  // The replacement has to reach the file too, or a later start would produce yet another
  // identifier.
  EXPECT_EQ(Stored("garbled"), id);
}

TEST_F(DeviceUtilTest, ModelIsNamed) { EXPECT_FALSE(DeviceUtil::DeviceModel().empty()); }

}  // namespace
