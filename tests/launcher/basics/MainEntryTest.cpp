/*
 * Checks the launcher's static hub: how it builds log lines and how its properties follow the
 * current context. LogCapture collects the engine's log lines so that tests can compare their
 * level and text. SetContext returns the context it replaces, and since the hub is shared by the
 * process, a test that swaps it has to put the old one back.
 */
#include "launcher/MainEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/LogCapture.h"

namespace {

using Main::MainEntry;
using Category = Main::MainEntry::LogCategory;
using VentorEngine::LogCapture;
using VentorEngine::LogType;

// Has no text form but ToString, which the logger must find and call.
struct Named {
  std::string ToString() const { return "named"; }
};

TEST(MainEntryTest, LogLineCarriesCategoryAndFormatsOnlyWithArguments) {
  LogCapture capture;
  MainEntry::Log(Category::Resource, "OnInitCDNAssetBundleInfo");
  MainEntry::Log(Category::Resource, "删除旧资源=>{0}", std::string("[\"a\"]"));
  // With no argument after it the text is not treated as a format, so {0} stays as written and
  // text with braces can be logged directly.
  MainEntry::Log(Category::Resource, "删除旧资源=>{0}");
  MainEntry::Log(Category::Procedure, Named{});
  MainEntry::Log(Category::Framework, 42);
  // A category value without a name is printed as its number.
  MainEntry::Log(static_cast<Category>(7), "x");
  EXPECT_EQ(capture.Texts(LogType::Log),
            (std::vector<std::string>{
                "pelmoLog==Resource==OnInitCDNAssetBundleInfo",
                "pelmoLog==Resource==删除旧资源=>[\"a\"]", "pelmoLog==Resource==删除旧资源=>{0}",
                "pelmoLog==Procedure==named", "pelmoLog==Framework==42", "pelmoLog==7==x"}));
}

TEST(MainEntryTest, LogLevelsReachTheEngineLogAtTheirLevel) {
  LogCapture capture;
  MainEntry::Log(Category::NetWork, "a");
  MainEntry::LogWarning(Category::NetWork, "b {0}", 1);
  MainEntry::LogError(Category::NetWork, "c {0} {1}", true, 2.5);
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].type, LogType::Log);
  EXPECT_EQ(lines[0].text, "pelmoLog==NetWork==a");
  EXPECT_EQ(lines[1].type, LogType::Warning);
  EXPECT_EQ(lines[1].text, "pelmoLog==NetWork==b 1");
  EXPECT_EQ(lines[2].type, LogType::Error);
  EXPECT_EQ(lines[2].text, "pelmoLog==NetWork==c True 2.5");
}

TEST(MainEntryTest, MalformedFormatOrMissingArgumentNeverThrows) {
  struct Case {
    const char* format;
    const char* expected;
  };
  // When formatting fails, the raw format text is logged. Only the last case succeeds: the doubled
  // outer braces become single ones around v.
  const Case cases[] = {
      {"need {1}", "pelmoLog==Framework==need {1}"},  // argument 1 is missing
      {"open {0", "pelmoLog==Framework==open {0"},    // unclosed placeholder
      {"}{0}", "pelmoLog==Framework==}{0}"},          // stray closing brace
      {"{{{0}}}", "pelmoLog==Framework=={v}"},        // escaped braces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    LogCapture capture;
    MainEntry::Log(Category::Framework, c.format, "v");
    ASSERT_EQ(capture.Texts(LogType::Log).size(), 1u);
    EXPECT_EQ(capture.Texts(LogType::Log)[0], c.expected);
  }
}

TEST(MainEntryTest, EachContextIsAFreshLauncher) {
  auto mine = std::make_shared<Main::MainEntryContext>();
  auto previous = MainEntry::SetContext(mine);
  MainEntry::HttpRetry(4);
  MainEntry::CurrDeviceGrade(ParamsSettings::DeviceGrade::High);
  MainEntry::ParamsSettings(std::make_shared<ParamsSettings>(ParamsSettings::Default()));
  EXPECT_EQ(mine->HttpRetry, 4);
  EXPECT_EQ(mine->CurrDeviceGrade, ParamsSettings::DeviceGrade::High);
  EXPECT_EQ(MainEntry::ParamsSettings().get(), mine->ParamsSettings.get());

  // With a null context the getters read zero or null instead of failing, and the old context is
  // handed back.
  EXPECT_EQ(MainEntry::SetContext(nullptr), mine);
  EXPECT_EQ(MainEntry::HttpRetry(), 0);
  EXPECT_EQ(MainEntry::ParamsSettings(), nullptr);
  EXPECT_EQ(MainEntry::Instance(), nullptr);
  MainEntry::SetContext(previous);
}

}  // namespace
