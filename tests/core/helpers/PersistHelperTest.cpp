/*
 * Checks how PersistHelper stores small JSON settings below the persistent data path, and the two
 * parts built on such files: SequencePoint, a source position with a JSON form, and ScriptHelper,
 * a cache of those positions by method name. The fixture points the data path at a fresh folder,
 * and tests write files directly or through Serialize and read them back. ScriptHelper keeps its
 * map between calls, so the fixture clears it before and after each test.
 */
#include "core/helpers/PersistHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "core/helpers/ScriptHelper.h"
#include "core/helpers/SequencePoint.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/InputLimits.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Net::Helper::PersistHelper;
using Net::Helper::ScriptHelper;
using Net::Helper::SequencePoint;
using VentorEngine::Application;
using TextMap = std::map<std::string, std::string>;

// Points the persistent data path at a fresh folder for one test.
class PersistHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Application::persistentDataPath();
    Application::SetPersistentDataPath(root_.string());
    ScriptHelper::ClearCache();
  }
  void TearDown() override {
    ScriptHelper::ClearCache();
    Application::SetPersistentDataPath(previous_);
  }

  // Only names the settings folder. SetUp does not create it, so tests can check whether the
  // helper does.
  fs::path Folder() const { return root_ / "ProjectSettings" / "orlix"; }

  void WriteSetting(const std::string& name, const std::string& text) const {
    fs::create_directories(Folder());
    std::ofstream(Folder() / name, std::ios::binary) << text;
  }

  // A missing file reads as an empty text here, so a wrong name shows up as a failed comparison.
  std::string ReadSetting(const std::string& name) const {
    std::ifstream file(Folder() / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Has to be declared before root_, which refers to the path inside this object.
  Net::Test::TempFolder folder_{"persist"};
  const std::filesystem::path& root_ = folder_.Path();
  std::string previous_;
};

TEST_F(PersistHelperTest, FilePathIsInsideTheSettingsFolder) {
  EXPECT_EQ(PersistHelper::GetFilePath("runtimeOnLoad.json"),
            root_.string() + "/ProjectSettings/orlix/runtimeOnLoad.json");
}

TEST_F(PersistHelperTest, MissingFileGivesTheDefaultAndCreatesTheFolder) {
  ASSERT_FALSE(fs::exists(Folder()));
  TextMap fallback{{"kept", "yes"}};
  // The caller's default comes back unchanged, and even this read creates the settings folder,
  // though not the file.
  EXPECT_EQ(PersistHelper::Deserialize<TextMap>("absent.json", fallback), fallback);
  EXPECT_TRUE(fs::is_directory(Folder()));
  EXPECT_TRUE(PersistHelper::Deserialize<TextMap>("absent.json").empty());
  EXPECT_FALSE(PersistHelper::Exists("absent.json"));
}

TEST_F(PersistHelperTest, SerializeWritesCompactJsonThatReadsBack) {
  // Zeta goes in before Alpha on purpose: a sorted map would write them the other way round and
  // hide a lost order.
  nlohmann::ordered_map<std::string, std::string> entries;
  entries["Game.Zeta"] = "Start";
  entries["Game.Alpha"] = "名字";
  PersistHelper::Serialize(entries, "order.json");
  // Compact, in insertion order, UTF-8 as it is.
  EXPECT_EQ(ReadSetting("order.json"), R"({"Game.Zeta":"Start","Game.Alpha":"名字"})");
  EXPECT_TRUE(PersistHelper::Exists("order.json"));
  // Read into a sorted map, so this compares contents and not order.
  auto back = PersistHelper::Deserialize<TextMap>("order.json");
  EXPECT_EQ(back, (TextMap{{"Game.Zeta", "Start"}, {"Game.Alpha", "名字"}}));

  // The second text is shorter than the first; nothing of the old content may remain behind it.
  PersistHelper::Serialize(TextMap{{"only", "one"}}, "order.json");
  EXPECT_EQ(ReadSetting("order.json"), R"({"only":"one"})");
}

TEST_F(PersistHelperTest, FileValueReplacesThePrefilledDefault) {
  WriteSetting("values.json", R"({"b":"2"})");
  // The result is {"b":"2"} and not a merge of both: the default counts only when the file gives
  // no value.
  EXPECT_EQ(PersistHelper::Deserialize<TextMap>("values.json", TextMap{{"a", "1"}}),
            (TextMap{{"b", "2"}}));
}

TEST_F(PersistHelperTest, NullOrBlankFileGivesTheDefault) {
  const TextMap fallback{{"a", "1"}};
  // A JSON null, an empty file and one with only blanks count as no value, not as bad JSON.
  for (const char* text : {"null", "", "  \r\n"}) {
    SCOPED_TRACE(text);
    WriteSetting("values.json", text);
    EXPECT_EQ(PersistHelper::Deserialize<TextMap>("values.json", fallback), fallback);
  }
}

TEST_F(PersistHelperTest, TextThatIsNotJsonForTheTypeThrows) {
  const char* cases[] = {
      "{",               // cut short
      "[\"a\", \"b\"]",  // an array, not an object
      "{\"a\": 1}",      // a number where a text belongs
      "{\"a\": \"1\"} trailing",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    WriteSetting("bad.json", text);
    EXPECT_THROW(PersistHelper::Deserialize<TextMap>("bad.json"), Net::Rt::SerializationException);
  }
}

TEST_F(PersistHelperTest, SettingsPastTheInputLimitsThrow) {
  // Each bad file breaks one limit only. The "deep" text is 17 bytes, within 20, but nests two
  // objects where one is allowed; the "long" text has a single object but 24 bytes. The exception
  // types differ too: too deep is a serialization error, too long an IO error.
  Net::Rt::InputLimits limits;
  limits.MaxDepth = 1;
  limits.MaxTextBytes = 20;
  const Net::Rt::InputLimits::Scope lowered(limits);
  WriteSetting("ok.json", R"({"a": "1"})");
  EXPECT_EQ(PersistHelper::Deserialize<TextMap>("ok.json"), (TextMap{{"a", "1"}}));
  WriteSetting("deep.json", R"({"a": {"b": "1"}})");
  EXPECT_THROW(PersistHelper::Deserialize<TextMap>("deep.json"), Net::Rt::SerializationException);
  WriteSetting("long.json", R"({"a": "123456789012345"})");  // 24 bytes
  EXPECT_THROW(PersistHelper::Deserialize<TextMap>("long.json"), Net::Rt::IOException);
}

TEST_F(PersistHelperTest, NamesThatLeaveTheFolderAreRejectedBeforeUse) {
  // The entry with a zero byte gives its length, 13, because a plain literal would end at that
  // byte and leave just "nul".
  const std::string cases[] = {
      "",
      "..",
      "../escape.json",
      "sub/file.json",
      "/etc/passwd",
      "sub\\file.json",
      std::string("nul\0byte.json", 13),
      "a..json",  // any ".." is refused
  };
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(PersistHelper::GetFilePath(name), Net::Rt::ArgumentException);
    EXPECT_THROW(PersistHelper::Exists(name), Net::Rt::ArgumentException);
    EXPECT_THROW(PersistHelper::Deserialize<TextMap>(name), Net::Rt::ArgumentException);
    EXPECT_THROW(PersistHelper::Serialize(TextMap{{"a", "b"}}, name), Net::Rt::ArgumentException);
  }
  EXPECT_FALSE(fs::exists(root_ / "ProjectSettings" / "escape.json"));
  // Serialize and Deserialize would normally create this folder, so its absence shows that the
  // name is checked before the disk is touched.
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(PersistHelperTest, WriteFailuresReachTheCaller) {
  // A file where the settings folder should be.
  std::ofstream(root_ / "ProjectSettings") << "in the way";
  EXPECT_THROW(PersistHelper::Serialize(TextMap{{"a", "b"}}, "x.json"), Net::Rt::IOException);
  // Reading fails as well instead of giving the default, because Deserialize also has to make the
  // folder.
  EXPECT_THROW(PersistHelper::Deserialize<TextMap>("x.json"), Net::Rt::IOException);
}

TEST_F(PersistHelperTest, ExistsIsFalseForAFolderOfThatName) {
  fs::create_directories(Folder() / "dir.json");
  // A directory entry with the right name is not enough to count as a stored setting.
  EXPECT_FALSE(PersistHelper::Exists("dir.json"));
}

TEST(SequencePointTest, ConstructorsAndJsonForm) {
  SequencePoint empty;
  EXPECT_EQ(empty.FilePath, "");
  EXPECT_EQ(empty.StartLine, 0);
  SequencePoint point("Assets/Hero.cs", 42);
  nlohmann::ordered_json json = point;
  // The members are written in a fixed order, FilePath first.
  EXPECT_EQ(json.dump(), R"({"FilePath":"Assets/Hero.cs","StartLine":42})");
  EXPECT_EQ(json.get<SequencePoint>(), point);
}

TEST(SequencePointTest, ReadingToleratesMissingMembersAndRejectsWrongKinds) {
  struct Case {
    const char* json;
    bool ok;
    SequencePoint expected;
  };
  // Missing or null members keep their defaults and unknown ones are ignored. StartLine has to be
  // a whole number within 32 bits: -2147483648 is accepted, 2147483648 is one past the top.
  const Case cases[] = {
      {R"({})", true, {}},
      {R"({"FilePath":null,"StartLine":null})", true, {}},
      {R"({"StartLine":7,"Other":true})", true, {"", 7}},
      {R"({"FilePath":"a.cs","StartLine":-2147483648})", true, {"a.cs", -2147483648}},
      {R"({"StartLine":2147483648})", false, {}},  // past 32 bits
      {R"({"StartLine":1e20})", false, {}},        // a float
      {R"({"StartLine":"12"})", false, {}},        // a text
      {R"({"FilePath":3})", false, {}},
      {R"([1,2])", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto json = nlohmann::ordered_json::parse(c.json);
    if (c.ok)
      EXPECT_EQ(json.get<SequencePoint>(), c.expected);
    else
      EXPECT_THROW(json.get<SequencePoint>(), Net::Rt::SerializationException);
  }
}

TEST_F(PersistHelperTest, ScriptCacheIsEmptyWithoutItsFile) {
  const ScriptHelper::Map& cache = ScriptHelper::Cache();
  EXPECT_TRUE(cache.empty());
  // What the client's call log then shows for a method without an entry.
  auto it = cache.find("Game.Hero.Attack");
  // A method without an entry gets an empty point, so the log line below ends in "(at :0)" and no
  // lookup fails.
  SequencePoint point = it == cache.end() ? SequencePoint() : it->second;
  EXPECT_EQ(
      Net::Rt::Format("RPC:{0} () (at {1}:{2}) \n", "Attack", point.FilePath, point.StartLine),
      "RPC:Attack () (at :0) \n");
}

TEST_F(PersistHelperTest, ScriptCacheIsReadOnceFromItsFile) {
  WriteSetting("sourceCodeTextPoint.json",
               R"({"Game.Hero.Attack":{"FilePath":"Assets/Hero.cs","StartLine":12}})");
  const ScriptHelper::Map& cache = ScriptHelper::Cache();
  ASSERT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.at("Game.Hero.Attack"), SequencePoint("Assets/Hero.cs", 12));

  WriteSetting("sourceCodeTextPoint.json", R"({})");
  // The file is now an empty object, yet the same map with its one entry comes back: once loaded,
  // it is not read again until ClearCache.
  EXPECT_EQ(&ScriptHelper::Cache(), &cache);
  EXPECT_EQ(ScriptHelper::Cache().size(), 1u);
}

TEST_F(PersistHelperTest, ScriptCacheReadFailureIsRetried) {
  WriteSetting("sourceCodeTextPoint.json", R"({"Game.Hero.Attack":)");
  // A failed load must not leave an empty map behind as if it had worked; the next call reads the
  // corrected file.
  EXPECT_THROW(ScriptHelper::Cache(), Net::Rt::SerializationException);
  WriteSetting("sourceCodeTextPoint.json", R"({"Game.Hero.Attack":{"StartLine":3}})");
  // The entry has no FilePath, so that part keeps its empty default.
  EXPECT_EQ(ScriptHelper::Cache().at("Game.Hero.Attack"), SequencePoint("", 3));
}

}  // namespace
