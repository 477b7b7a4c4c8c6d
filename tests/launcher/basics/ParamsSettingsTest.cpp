/*
 * Checks the launcher settings: key lookup, the built-in defaults and loading from JSON. Both
 * lookups work on their own list, ignore letter case and take the first match; a miss logs an
 * error and reads 0. Loading starts from the defaults and lets members of the file replace them.
 * Unknown members are reported but tolerated, while malformed content throws FormatException and
 * an unreadable path IOException.
 */
#include "launcher/ParamsSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "launcher/QuenzaConstDefine.h"
#include "platform/engine/LogCapture.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "support/TempFolder.h"

namespace {

using Grade = ParamsSettings::DeviceGrade;
using VentorEngine::LogCapture;
using VentorEngine::LogType;

ParamsSettings Sample() {
  ParamsSettings s;
  s.GeneralParams = {{"Pool_MaxCount", 7}, {"pool_maxcount", 8}, {"Other", 9}};
  // Each row is a key with its low, middle and high value. Two keys differ only in case, the
  // second with values ten times as large, so a lookup that picked the wrong row shows at once.
  s.GradeParams = {
      {"Http_Retry", 1, 2, 3}, {"HTTP_RETRY", 10, 20, 30}, {"Download_FlushSize", 4, 5, 6}};
  return s;
}

TEST(ParamsSettingsTest, GradeLookupIgnoresCaseTakesFirstMatchAndGradesValues) {
  const ParamsSettings s = Sample();
  struct Case {
    const char* key;
    Grade grade;
    std::int32_t expected;
  };
  // HTTP_RETRY at High gives 3 and not 30: Http_Retry comes earlier in the list, and an exact
  // spelling further down does not win.
  const Case cases[] = {
      {"Http_Retry", Grade::Low, 1},
      {"http_retry", Grade::Middle, 2},                  // differs only in letter case
      {"HTTP_RETRY", Grade::High, 3},                    // the first of two equal keys counts
      {"Download_FlushSize", static_cast<Grade>(3), 4},  // out of range reads LowValue
      {"Download_FlushSize", static_cast<Grade>(-1), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LogCapture capture;
    EXPECT_EQ(s.GetGradeParamData(c.key, c.grade), c.expected);
    EXPECT_TRUE(capture.Lines().empty());
  }
  EXPECT_EQ(s.m_LenGradeParams(), 3);
}

TEST(ParamsSettingsTest, GeneralLookupIgnoresCaseAndTakesFirstMatch) {
  const ParamsSettings s = Sample();
  EXPECT_EQ(s.GetGradeParamData("POOL_MAXCOUNT"), 7);
  EXPECT_EQ(s.GetGradeParamData("other"), 9);
}

TEST(ParamsSettingsTest, MissingKeyLogsFrameworkErrorAndReadsZero) {
  const ParamsSettings s = Sample();
  LogCapture capture;
  EXPECT_EQ(s.GetGradeParamData("Nope"), 0);
  // The trailing underscore makes this a different key; a prefix is not a match.
  EXPECT_EQ(s.GetGradeParamData("Http_Retry_", Grade::High), 0);
  // A general lookup does not see grade settings and the other way round.
  EXPECT_EQ(s.GetGradeParamData("Http_Retry"), 0);
  EXPECT_EQ(
      capture.Texts(LogType::Error),
      (std::vector<std::string>{"pelmoLog==Framework==GetGradeParamData Fail key=Nope",
                                "pelmoLog==Framework==GetGradeParamData Fail key=Http_Retry_",
                                "pelmoLog==Framework==GetGradeParamData Fail key=Http_Retry"}));
}

TEST(ParamsSettingsTest, NonAsciiKeysCompareIgnoringCase) {
  ParamsSettings s;
  // É and Ω are outside ASCII, so lowering single ASCII letters would not be enough to match this
  // key.
  s.GeneralParams = {{"ÉTAT_Ω", 5}};
  EXPECT_EQ(s.GetGradeParamData("état_ω"), 5);
}

TEST(ParamsSettingsTest, DefaultsHoldEveryKeyTheLauncherReads) {
  const ParamsSettings s = ParamsSettings::Default();
  using K = Main::QuenzaConstDefine;
  LogCapture capture;
  // A key missing from the defaults would read 0 and log an error, so the value check here and the
  // empty capture below both catch it.
  for (const char* key : {K::Http_Retry, K::Http_RetryInterval, K::Download_Retry,
                          K::Download_RoutineCount, K::Download_FlushSize}) {
    SCOPED_TRACE(key);
    EXPECT_GT(s.GetGradeParamData(key, Grade::Low), 0);
  }
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_FALSE(s.PostIsEncrypt);
  EXPECT_EQ(s.SourceUrl, "http://127.0.0.1:81/");
  EXPECT_EQ(s.SourceVersion, "1.0.0");
}

class ParamsSettingsFileTest : public ::testing::Test {
 protected:
  // Reuses one file name, so each call replaces the text of the one before; load a path before the
  // next Write.
  std::string Write(const std::string& text) {
    const auto path = (dir_ / "ParamsSettings.json").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  Net::Test::TempFolder folder_{"params"};
  const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(ParamsSettingsFileTest, FileMembersReplaceDefaults) {
  const auto path = Write(
      "\xEF\xBB\xBF{\"PostIsEncrypt\": true, \"PostContentType\": \"text/plain\","
      " \"SourceUrl\": \"http://127.0.0.1:8080/\","
      " \"GradeParams\": [{\"Key\": \"Http_Retry\", \"LowValue\": 1, \"MiddleValue\": 2,"
      " \"HighValue\": 3}], \"GeneralParams\": [{\"Key\": \"A\", \"Value\": -5}]}");
  const auto s = ParamsSettings::Load(path);
  EXPECT_TRUE(s->PostIsEncrypt);
  EXPECT_EQ(s->PostContentType, "text/plain");
  EXPECT_EQ(s->SourceUrl, "http://127.0.0.1:8080/");
  EXPECT_EQ(s->SourceVersion, "1.0.0");  // not in the file: default
  // A list in the file takes the place of the default list as a whole; the defaults hold more keys
  // than this one row.
  ASSERT_EQ(s->GradeParams.size(), 1u);
  EXPECT_EQ(s->GetGradeParamData("http_retry", Grade::High), 3);
  EXPECT_EQ(s->GetGradeParamData("a"), -5);
}

TEST_F(ParamsSettingsFileTest, AbsentFileGivesDefaultsUnlessItIsRequired) {
  const std::string none = (dir_ / "none.json").string();
  const auto s = ParamsSettings::Load(none);
  EXPECT_EQ(s->GradeParams.size(), ParamsSettings::Default().GradeParams.size());
  try {
    // A required file that is absent throws, and the message has to name the path, so the
    // exception is caught here to look at its text.
    ParamsSettings::Load(none, /*required=*/true);
    ADD_FAILURE() << "a required file that is not there loaded";
  } catch (const Net::Rt::IOException& e) {
    EXPECT_NE(std::string(e.what()).find(none), std::string::npos) << e.what();
  }
  // Something that cannot be read is never taken for "not there".
  for (bool required : {false, true}) {
    try {
      ParamsSettings::Load(dir_.string(), required);
      ADD_FAILURE() << "a folder loaded as settings";
    } catch (const Net::Rt::IOException& e) {
      EXPECT_NE(std::string(e.what()).find(dir_.string() + ": Is a directory"), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(ParamsSettingsFileTest, UnknownMembersAreNamedAndSourceUrlGetsItsSlash) {
  std::vector<std::string> unknown;
  // Member names are matched case-sensitively, unlike the keys. Names inside a list carry its
  // index, counted from 0, so the second general entry is GeneralParams[1]. The general entry is
  // reported before the grade one although the text has them the other way round.
  const auto s = ParamsSettings::FromJson(
      R"({"SourceUrl": "http://cdn.example:81", "Sourceversion": "2",)"
      R"( "GradeParams": [{"Key": "Http_Retry", "LowValu": 1}],)"
      R"( "GeneralParams": [{"Key": "a", "Value": 1}, {"Key": "b", "value": 2}]})",
      &unknown);
  EXPECT_EQ(s.SourceUrl, "http://cdn.example:81/");
  EXPECT_EQ(s.SourceVersion, "1.0.0");  // the misspelt member is not taken
  EXPECT_EQ(unknown, (std::vector<std::string>{"Sourceversion", "GeneralParams[1].value",
                                               "GradeParams[0].LowValu"}));
  EXPECT_EQ(ParamsSettings::FromJson(R"({"SourceUrl": "http://a/"})").SourceUrl, "http://a/");
  // The slash is added only when some address is there and does not end in one; an empty one stays
  // empty.
  EXPECT_EQ(ParamsSettings::FromJson(R"({"SourceUrl": ""})").SourceUrl, "");

  const auto path = Write(R"({"Bogus": 1})");
  // Load logs unknown names as warnings with the path, where FromJson fills the list it is given.
  LogCapture capture;
  ParamsSettings::Load(path);
  EXPECT_TRUE(
      capture.Contains(VentorEngine::LogType::Warning,
                       "pelmoLog==Framework==unknown member Bogus in the settings file " + path));
}

TEST_F(ParamsSettingsFileTest, MalformedFileIsAFormatError) {
  // 4294967296 is 2 to the power 32: cut to 32 bits it would become 0, so the range has to be
  // checked and not just the type.
  const char* bad[] = {
      "{",                                                                // not JSON
      "[]",                                                               // not an object
      "{\"IsTest\": 1}",                                                  // wrong type
      "{\"GradeParams\": {}}",                                            // not an array
      "{\"GradeParams\": [{\"Key\": \"a\", \"LowValue\": 4294967296}]}",  // beyond int32
      "{\"GeneralParams\": [3]}",                                         // entry not an object
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    const auto path = Write(text);
    EXPECT_THROW(ParamsSettings::Load(path), Net::Rt::FormatException);
  }
}

TEST_F(ParamsSettingsFileTest, SettingsPastTheInputLimitsAreAFormatError) {
  Net::Rt::InputLimits limits;
  // Settings need three levels: the object, the list in it and the entry in that. The list given
  // as a Key value below is a fourth.
  limits.MaxDepth = 3;
  const Net::Rt::InputLimits::Scope lowered(limits);
  EXPECT_EQ(ParamsSettings::Load(Write(R"({"GeneralParams": [{"Key": "A", "Value": 1}]})"))
                ->GetGradeParamData("a"),
            1);
  EXPECT_THROW(ParamsSettings::Load(Write(R"({"GeneralParams": [{"Key": ["A"]}]})")),
               Net::Rt::FormatException);
}

}  // namespace
