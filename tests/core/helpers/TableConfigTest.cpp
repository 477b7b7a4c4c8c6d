#include "core/helpers/TableConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/helpers/IDataConfig.h"
#include "core/log/NDebug.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"
#include "platform/runtime/TypeBuilder.h"

namespace TableTestTypes {

// Reads ID, Name and Price; a row whose ID is not a number fails its Init.
class ItemDataConfig : public Net::Share::IDataConfig {
 public:
  std::int32_t ID() const override { return id_; }
  void ID(std::int32_t value) override { id_ = value; }
  void Init(const Net::Config::DataRow& row) override {
    const std::string id = row.Text("ID");
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), id_);
    if (error != std::errc() || end != id.data() + id.size())
      throw Net::Rt::FormatException("Input string was not in a correct format.");
    Name = row.Text("Name");
    Price = row.Text("Price");
  }
  std::string Name;
  std::string Price;

 private:
  std::int32_t id_ = 0;
};

// Reads the sheet Empty, which has header rows only.
class EmptyDataConfig : public ItemDataConfig {};
// No sheet of this name.
class MissingDataConfig : public ItemDataConfig {};

}  // namespace TableTestTypes

NET_TYPE(TableTestTypes::ItemDataConfig, "TableTest.ItemDataConfig") {}
NET_TYPE(TableTestTypes::EmptyDataConfig, "TableTest.EmptyDataConfig") {}
NET_TYPE(TableTestTypes::MissingDataConfig, "TableTest.MissingDataConfig") {}

namespace {

using Net::Config::TableConfig;
using Net::Event::NDebug;
using TableTestTypes::EmptyDataConfig;
using TableTestTypes::ItemDataConfig;
using TableTestTypes::MissingDataConfig;

const char* kTables = R"({
  "Item": [
    {"A": "ID", "B": "Name", "C": "Price"},
    {"A": "int", "B": "string", "C": "int"},
    {"A": "编号", "B": "名称", "C": "价格"},
    {"A": 1, "B": "Sword", "C": 100},
    {"A": "", "B": "Blank", "C": 5},
    {"A": 7, "B": "Shield", "C": 250},
    {"B": "NoId", "C": 1},
    {"A": 9, "B": "Bow", "C": 2.5}
  ],
  "Empty": [
    {"A": "ID", "B": "Name"},
    {"A": "int", "B": "string"},
    {"A": "编号", "B": "名称"}
  ]
})";

// Collects error lines for the duration of a test.
class ErrorLines {
 public:
  ErrorLines() { NDebug::AddLogErrorHandle(handler_); }
  ~ErrorLines() { NDebug::RemoveLogErrorHandle(handler_); }
  std::vector<std::string> lines;

 private:
  NDebug::LogAction handler_{[this](const std::string& line) { lines.push_back(line); }};
};

std::vector<std::int32_t> IdsOf(const TableConfig::Array<ItemDataConfig>& items) {
  std::vector<std::int32_t> ids;
  for (const auto& item : items) ids.push_back(item->ID());
  return ids;
}

TEST(TableConfigTest, ColumnsTakeTheirNamesFromTheFirstRow) {
  TableConfig config;
  config.LoadTable(kTables);
  const auto* item = config.GetTable("Item");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Columns(), (std::vector<std::string>{"ID", "Name", "Price"}));
  EXPECT_EQ(item->Rows().size(), 8u);
  EXPECT_EQ(item->Rows()[5].Text("Name"), "Shield");
  EXPECT_NE(config.GetTable("Empty"), nullptr);
  EXPECT_EQ(config.GetTable("Nope"), nullptr);
}

TEST(TableConfigTest, EmptyFilterSkipsHeaderRowsAndRowsWithoutAnId) {
  TableConfig config;
  config.LoadTable(kTables);
  auto items = config.GetDataConfigs<ItemDataConfig>("");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(IdsOf(*items), (std::vector<std::int32_t>{1, 7, 9}));
  EXPECT_EQ((*items)[1]->Name, "Shield");
  EXPECT_EQ((*items)[2]->Price, "2.5");
}

TEST(TableConfigTest, TheSameFilterGivesTheSameArray) {
  TableConfig config;
  config.LoadTable(kTables);
  for (const char* filter : {"", "Price > 50"}) {
    SCOPED_TRACE(filter);
    auto first = config.GetDataConfigs<ItemDataConfig>(filter);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(config.GetDataConfigs<ItemDataConfig>(filter), first);
  }
  EXPECT_EQ(IdsOf(*config.GetDataConfigs<ItemDataConfig>("Price > 50")),
            (std::vector<std::int32_t>{1, 7}));
}

TEST(TableConfigTest, OneRowIdIsOneObjectAcrossFilters) {
  TableConfig config;
  config.LoadTable(kTables);
  auto byId = config.GetDataConfigs<ItemDataConfig>("ID = 7");
  auto byPrice = config.GetDataConfigs<ItemDataConfig>("Price >= 250");
  auto all = config.GetDataConfigs<ItemDataConfig>("");
  auto one = config.GetDataConfig<ItemDataConfig>("Name = 'Shield'");
  ASSERT_TRUE(byId && byPrice && all && one);
  ASSERT_EQ(byId->size(), 1u);
  ASSERT_EQ(byPrice->size(), 1u);
  EXPECT_EQ((*byId)[0], (*byPrice)[0]);
  EXPECT_EQ((*all)[1], (*byId)[0]);
  EXPECT_EQ(one, (*byId)[0]);
  EXPECT_NE((*all)[0], (*all)[1]);
}

TEST(TableConfigTest, GetDataConfigGivesTheFirstOrNull) {
  TableConfig config;
  config.LoadTable(kTables);
  auto first = config.GetDataConfig<ItemDataConfig>("ID > 5");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ID(), 7);
  EXPECT_EQ(config.GetDataConfig<ItemDataConfig>("ID > 100"), nullptr);
  ErrorLines errors;
  EXPECT_EQ(config.GetDataConfig<EmptyDataConfig>(""), nullptr);
  auto none = config.GetDataConfigs<EmptyDataConfig>("");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(errors.lines.empty());
}

TEST(TableConfigTest, FailuresAreLoggedAndGiveNull) {
  TableConfig config;
  config.LoadTable(kTables);
  struct Case {
    const char* filter;
    bool missingSheet;
    const char* kind;
  };
  const Case cases[] = {
      {"", true, "System.Collections.Generic.KeyNotFoundException: "},
      {"ID = ", false, "System.FormatException: "},          // malformed
      {"Nope = 1", false, "System.FormatException: "},       // no such column
      {"Name = 'Name'", false, "System.FormatException: "},  // Init fails on the header row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ErrorLines errors;
    bool isNull = c.missingSheet ? config.GetDataConfigs<MissingDataConfig>(c.filter) == nullptr
                                 : config.GetDataConfigs<ItemDataConfig>(c.filter) == nullptr;
    EXPECT_TRUE(isNull);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(std::string("获取Excel表数据异常: ") + c.kind),
              std::string::npos)
        << errors.lines[0];
  }
  // A failure caches nothing: the filter is tried again.
  ErrorLines errors;
  EXPECT_EQ(config.GetDataConfigs<ItemDataConfig>("ID = "), nullptr);
  EXPECT_EQ(errors.lines.size(), 1u);
}

TEST(TableConfigTest, LoadingReplacesTheTablesButNotTheCachedRows) {
  TableConfig config;
  config.LoadTable(kTables);
  auto cached = config.GetDataConfigs<ItemDataConfig>("");
  config.LoadTable(R"({"Item": [{"A": "ID", "B": "Name", "C": "Price"}, {}, {},
                                 {"A": 42, "B": "Axe"}]})");
  EXPECT_EQ(config.GetTable("Empty"), nullptr);
  EXPECT_EQ(config.GetDataConfigs<ItemDataConfig>(""), cached);
  auto fresh = config.GetDataConfigs<ItemDataConfig>("ID = 42");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(IdsOf(*fresh), std::vector<std::int32_t>{42});
}

TEST(TableConfigTest, ReaderErrorsReachTheCallerAndKeepThePreviousTables) {
  TableConfig config;
  config.LoadTable(kTables);
  struct Case {
    const char* json;
    bool argument;  // an ArgumentException, else a SerializationException
  };
  const Case cases[] = {
      {"{", false},                                    // not JSON
      {"[]", false},                                   // not an object of sheets
      {R"({"Item": {"A": 1}})", false},                // a sheet that is not an array
      {R"({"Item": [{"A": [1]}]})", false},            // a cell that is not plain
      {R"({"Item": [{"A": "x", "B": "x"}]})", true},   // two columns named alike
      {R"({"Item": [{"A": "x", "B": null}]})", true},  // a column without a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    if (c.argument)
      EXPECT_THROW(config.LoadTable(c.json), Net::Rt::ArgumentException);
    else
      EXPECT_THROW(config.LoadTable(c.json), Net::Rt::SerializationException);
    ASSERT_NE(config.GetTable("Item"), nullptr);
    EXPECT_EQ(config.GetTable("Item")->Columns(),
              (std::vector<std::string>{"ID", "Name", "Price"}));
  }
}

TEST(TableConfigTest, LoadTableFileReadsTheWholeFile) {
  namespace fs = std::filesystem;
  const fs::path path =
      fs::temp_directory_path() / ("tables_" + std::to_string(::getpid()) + ".json");
  std::ofstream(path, std::ios::binary) << kTables;
  TableConfig config;
  config.LoadTableFile(path.string());
  fs::remove(path);
  ASSERT_NE(config.GetTable("Item"), nullptr);
  EXPECT_EQ(config.GetDataConfigs<ItemDataConfig>("")->size(), 3u);
  EXPECT_THROW(config.LoadTableFile(path.string()), Net::Rt::IOException);
}

TEST(TableConfigTest, TablesPastTheInputLimitsAreRefusedAndKeepThePreviousTables) {
  namespace fs = std::filesystem;
  TableConfig config;
  config.LoadTable(kTables);
  Net::Rt::InputLimits limits;
  limits.MaxDepth = 3;
  limits.MaxElements = 8;
  limits.MaxTextBytes = 600;
  const Net::Rt::InputLimits::Scope lowered(limits);
  config.LoadTable(kTables);  // within all three
  const std::string wide = R"({"Item": [{"A": "ID"}, {"A": 1}, {"A": 2}, {"A": 3}, {"A": 4},
                                        {"A": 5}, {"A": 6}, {"A": 7}, {"A": 8}]})";
  const struct {
    const char* why;
    std::string json;
  } cases[] = {
      {"a cell nested past the depth", R"({"Item": [{"A": [1]}]})"},
      {"nine rows", wide},
      {"a text past the limit", R"({"Item": [{"A": ")" + std::string(601, 'x') + R"("}]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(config.LoadTable(c.json), Net::Rt::SerializationException);
    ASSERT_NE(config.GetTable("Item"), nullptr);
    EXPECT_EQ(config.GetTable("Item")->Rows().size(), 8u);
  }
  // A table file longer than the text limit is not read at all.
  const fs::path path =
      fs::temp_directory_path() / ("tables_big_" + std::to_string(::getpid()) + ".json");
  std::ofstream(path, std::ios::binary) << kTables << std::string(600, ' ');
  EXPECT_THROW(config.LoadTableFile(path.string()), Net::Rt::IOException);
  fs::remove(path);
}

}  // namespace
