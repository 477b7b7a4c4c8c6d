/*
 * Checks JSON writing, reading, member lookup by path, table reading and input limits, using Entry
 * as the main sample type. Its two conversion functions connect it to the JSON library, so it can
 * be converted alone, in lists and in maps. Text that is malformed, has the wrong shape or passes
 * a limit surfaces as SerializationException, while a path that cannot be followed gives other
 * types.
 */
#include "launcher/JsonHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

struct Entry {
  std::string AssetBundleName;
  std::string MD5;
  std::uint64_t Size = 0;
  bool IsFirstData = false;
};

// Found by argument-dependent lookup, so it must stay in the same namespace as Entry. The order of
// the pairs here is the order the output test expects; sorting by name would put IsFirstData
// second.
void to_json(JsonHelper::Json& j, const Entry& e) {
  j = JsonHelper::Json{{"AssetBundleName", e.AssetBundleName},
                       {"MD5", e.MD5},
                       {"Size", e.Size},
                       {"IsFirstData", e.IsFirstData}};
}
// Here at throws when a member is absent and get_to when its type does not fit, so a partial
// object is an error and not a half-filled Entry.
void from_json(const JsonHelper::Json& j, Entry& e) {
  j.at("AssetBundleName").get_to(e.AssetBundleName);
  j.at("MD5").get_to(e.MD5);
  j.at("Size").get_to(e.Size);
  j.at("IsFirstData").get_to(e.IsFirstData);
}

TEST(JsonHelperTest, ToJsonIndentsTwoSpacesAndKeepsMemberOrder) {
  const Entry e{"game/a.assetbundle", "AB12", 42, true};
  EXPECT_EQ(JsonHelper::ToJson(e),
            "{\n  \"AssetBundleName\": \"game/a.assetbundle\",\n  \"MD5\": \"AB12\",\n"
            "  \"Size\": 42,\n  \"IsFirstData\": true\n}");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<std::string>{"a", "b"}), "[\n  \"a\",\n  \"b\"\n]");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<std::string>{}), "[]");
  EXPECT_EQ(JsonHelper::ToJson(std::string("删除")), "\"删除\"");
}

TEST(JsonHelperTest, ExcludedMembersAreLeftOutAtEveryDepth) {
  const std::vector<Entry> list{{"a", "x", 1, false}, {"b", "y", 2, true}};
  const std::string json = JsonHelper::ToJson(list, {"MD5", "Size"});
  EXPECT_EQ(json,
            "[\n  {\n    \"AssetBundleName\": \"a\",\n    \"IsFirstData\": false\n  },\n"
            "  {\n    \"AssetBundleName\": \"b\",\n    \"IsFirstData\": true\n  }\n]");
  EXPECT_EQ(
      JsonHelper::ToJson(Entry{"n", "m", 3, false}, {"md5"}).find("\"MD5\"") != std::string::npos,
      true);  // case-sensitive
}

TEST(JsonHelperTest, ToObjectReadsBackAndNullTextGivesTheDefault) {
  const Entry e{"n", "m", 9, true};
  const Entry back = JsonHelper::ToObject<Entry>(JsonHelper::ToJson(e));
  EXPECT_EQ(back.AssetBundleName, "n");
  EXPECT_EQ(back.Size, 9u);
  EXPECT_TRUE(back.IsFirstData);
  EXPECT_EQ(JsonHelper::ToObject<Entry>("").AssetBundleName, "");
  EXPECT_EQ(JsonHelper::ToObject<Entry>("  \n").Size, 0u);
  // from_json would throw on a null value, so the default Entry cannot come from there; it is the
  // answer for empty, blank and null text alike.
  EXPECT_EQ(JsonHelper::ToObject<Entry>("null").Size, 0u);
  EXPECT_EQ(JsonHelper::ToList<int>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
  const auto dic = JsonHelper::ToObject<std::map<std::string, Entry>>(
      "{\"k\": {\"AssetBundleName\": \"k\", \"MD5\": \"q\", \"Size\": 1, \"IsFirstData\": false}}");
  EXPECT_EQ(dic.at("k").MD5, "q");
}

TEST(JsonHelperTest, MalformedTextIsASerializationError) {
  // The first two are not valid JSON; the third has a number where text belongs, and the fourth
  // lacks MD5 and the members after it.
  const char* bad[] = {"{", "[1,]", "{\"AssetBundleName\": 3}", "{\"AssetBundleName\": \"a\"}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(JsonHelper::ToObject<Entry>(text), Net::Rt::SerializationException);
  }
}

TEST(JsonHelperTest, JsonCutApartStepsIntoNamedMembersSkippingEmptyNames) {
  const std::string text =
      "{\"data\": {\"user\": {\"name\": \"li\", \"level\": 12, \"rate\": 1.5, \"vip\": true,"
      " \"tag\": null, \"items\": [1, 2]}}}";
  struct Case {
    std::vector<std::string> names;
    std::string expected;
  };
  // Each non-empty name steps one object deeper. Strings come back without quotes, true as True,
  // null as empty text, and arrays in the indented form. With no names the result is the whole
  // document.
  const Case cases[] = {
      {{"data", "user", "name"}, "li"},
      {{"data", "", "user", "name"}, "li"},  // empty names are skipped
      {{"data", "user", "level"}, "12"},
      {{"data", "user", "rate"}, "1.5"},
      {{"data", "user", "vip"}, "True"},
      {{"data", "user", "tag"}, ""},
      {{"data", "user", "items"}, "[\n  1,\n  2\n]"},
      {{}, JsonHelper::Dump(JsonHelper::Parse(text))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(JsonHelper::JsonCutApart(text, c.names), c.expected);
  }
  EXPECT_EQ(JsonHelper::JsonCutApart<int>(text, {"data", "user", "level"}), 12);
  EXPECT_EQ(JsonHelper::JsonCutApart<std::vector<int>>(text, {"data", "user", "items"}),
            (std::vector<int>{1, 2}));
  // A name that is absent and a step into something that is not an object are told apart by
  // exception type.
  EXPECT_THROW(JsonHelper::JsonCutApart(text, {"data", "nobody"}), Net::Rt::KeyNotFoundException);
  EXPECT_THROW(JsonHelper::JsonCutApart(text, {"data", "user", "name", "x"}),
               Net::Rt::InvalidOperationException);
}

TEST(JsonHelperTest, DatesAreWrittenAndReadInTheFixedForm) {
  const auto date = Net::Rt::DateTime::Create(2024, 2, 29, 7, 5, 9);
  const std::map<std::string, Net::Rt::DateTime> dated{{"at", date}};
  EXPECT_EQ(JsonHelper::ToJson(dated), "{\n  \"at\": \"2024-02-29 07:05:09\"\n}");
  // The extra parentheses keep the comma in the map's template arguments from splitting the
  // macro's arguments.
  EXPECT_EQ(
      (JsonHelper::ToObject<std::map<std::string, Net::Rt::DateTime>>(JsonHelper::ToJson(dated))),
      dated);
  // A day that does not exist, a T as separator, and numbers without leading zeros: reading is as
  // strict as writing.
  for (const char* bad :
       {"\"2024-02-30 00:00:00\"", "\"2024-02-29T07:05:09\"", "\"2024-2-9 7:5:9\""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(JsonHelper::ToObject<Net::Rt::DateTime>(bad), Net::Rt::SerializationException);
  }
}

TEST(JsonHelperTest, ToTableReadsRowsOfPlainColumns) {
  const auto table =
      JsonHelper::ToTable("[{\"id\": 1, \"name\": \"a\"}, {\"id\": 2, \"name\": null}]");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1]["id"], 2);
  EXPECT_TRUE(JsonHelper::ToTable("").is_null());
  EXPECT_THROW(JsonHelper::ToTable("{}"), Net::Rt::SerializationException);
  EXPECT_THROW(JsonHelper::ToTable("[1]"), Net::Rt::SerializationException);
  EXPECT_THROW(JsonHelper::ToTable("[{\"a\": [1]}]"), Net::Rt::SerializationException);
}

TEST(JsonHelperTest, TextPastTheInputLimitsIsASerializationError) {
  Net::Rt::InputLimits limits;
  limits.MaxDepth = 2;
  limits.MaxElements = 3;
  limits.MaxTextBytes = 8;
  // The lowered limits apply while this object lives, so it needs a name; a temporary would be
  // gone at the end of the line.
  const Net::Rt::InputLimits::Scope lowered(limits);
  // This and the next line sit exactly on the limits: three elements, two levels, eight bytes. The
  // cases below go one past, and the last fails though its path stops at a, because the depth of
  // the entire text counts.
  EXPECT_EQ(JsonHelper::ToList<int>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(JsonHelper::ToTable(R"([{"a":"12345678"}])").size(), 1u);
  const struct {
    const char* why;
    std::function<void()> read;
  } cases[] = {
      {"four list entries", [] { JsonHelper::ToList<int>("[1,2,3,4]"); }},
      {"a row nested too deep", [] { JsonHelper::ToTable(R"([{"a":[1]}])"); }},
      {"a cell past the text limit", [] { JsonHelper::ToTable(R"([{"a":"123456789"}])"); }},
      {"a key past the text limit",
       [] { JsonHelper::ToObject<std::map<std::string, int>>(R"({"123456789":1})"); }},
      {"a member path into deep text",
       [] { JsonHelper::JsonCutApart(R"({"a":{"b":{"c":1}}})", {"a"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(c.read(), Net::Rt::SerializationException);
  }
}

}  // namespace
