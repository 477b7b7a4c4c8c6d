#include "core/helpers/RowFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/helpers/DataRow.h"
#include "core/helpers/DataTable.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/InputLimits.h"

namespace {

using Net::Config::DataRow;
using Net::Config::DataTable;
using Net::Config::RowFilter;
using Json = nlohmann::ordered_json;

// Rows identified by their "ID" cell; row 0 is a header line as in design
// data, so that filters meet header texts too.
const char* kRows = R"([
  {"ID": "ID", "Name": "Name", "Score": "Score", "Code": "Code", "Flag": "Flag",
   "Note": "Note", "Display Name": "Display Name", "名称": "名称", "Big": "Big"},
  {"ID": 1, "Name": "Sword", "Score": 1.5, "Code": "007", "Flag": true, "Note": "x",
   "Display Name": "A", "名称": "剑", "Big": 9007199254740993},
  {"ID": 2, "Name": "It's", "Score": 2.5, "Code": "abc", "Flag": false, "Note": null,
   "Display Name": "B", "名称": "盾", "Big": 9007199254740992},
  {"ID": 7, "Name": "Shield", "Score": 10, "Code": " 12 ", "Flag": true,
   "Display Name": "C", "名称": "弓", "Big": 18446744073709551615}
])";

std::vector<std::string> Ids(const DataTable& table, const std::string& expression) {
  std::vector<std::string> ids;
  for (const DataRow* row : table.Select(expression)) ids.push_back(row->Text("ID"));
  return ids;
}

using IdList = std::vector<std::string>;

TEST(RowFilterTest, ComparisonsSelectTheMatchingRows) {
  DataTable table("Items", Json::parse(kRows));
  struct Case {
    const char* expression;
    IdList expected;
  };
  const Case cases[] = {
      {"ID = 7", {"7"}},
      {"ID <> 7", {"1", "2"}},  // the header's "ID" is no number: false either way
      {"ID < 2", {"1"}},
      {"ID > 1", {"2", "7"}},
      {"ID <= 2", {"1", "2"}},
      {"ID >= 7", {"7"}},
      {"ID > 1.5", {"2", "7"}},
      {"ID=7", {"7"}},
      {"Score = 10", {"7"}},
      {"Score >= 2.5", {"2", "7"}},
      {"Score < -1", {}},
      {"Score > 1e0", {"1", "2", "7"}},
      {"Name = 'Sword'", {"1"}},
      {"Name = 'sword'", {}},  // texts compare case sensitive
      {"Name = 'It''s'", {"2"}},
      {"Name <> 'Sword'", {"ID", "2", "7"}},
      {"Name > 'R'", {"1", "7"}},
      {"Code = 7", {"1"}},  // a text that reads as a number
      {"Code = '007'", {"1"}},
      {"Code = 12", {"7"}},  // surrounding blanks allowed
      {"Flag = 'True'", {"1", "7"}},
      {"Flag = 1", {}},  // a flag is no number
      {"Note = 'x'", {"1"}},
      {"Note <> 'x'", {"ID"}},  // null cells never match
      {"[Display Name] = 'B'", {"2"}},
      {"名称 = '盾'", {"2"}},
      {"Big = 9007199254740993", {"1"}},  // integers compare exactly
      {"Big > 9007199254740992", {"1", "7"}},
      {"ID = 1 OR ID = 7", {"1", "7"}},
      {"ID > 0 AND Name = 'Shield'", {"7"}},
      {"NOT ID = 1", {"ID", "2", "7"}},
      {"NOT (ID = 1 OR ID = 7)", {"ID", "2"}},
      {"(ID = 1 OR ID = 7) AND Score > 2", {"7"}},
      {"ID = 1 or ID = 7 and Name = 'x'", {"1"}},  // AND binds tighter
      {"not not ID = 2", {"2"}},
      {"  ( ( ID = 2 ) )  ", {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Ids(table, c.expression), c.expected);
  }
}

TEST(RowFilterTest, BlankExpressionSelectsEveryRow) {
  DataTable table("Items", Json::parse(kRows));
  EXPECT_EQ(Ids(table, ""), (IdList{"ID", "1", "2", "7"}));
  EXPECT_EQ(Ids(table, " \t"), (IdList{"ID", "1", "2", "7"}));
}

TEST(RowFilterTest, MalformedExpressionsThrowFormatErrors) {
  DataTable table("Items", Json::parse(kRows));
  const char* cases[] = {
      "ID =",           // no literal
      "ID 7",           // no operator
      "ID == 7",        // "=" then no literal
      "ID != 7",        // not an operator here
      "= 7",            // no column
      "ID = 'open",     // unterminated text
      "(ID = 1",        // unclosed parenthesis
      "ID = 1)",        // stray parenthesis
      "ID = 1 AND",     // missing operand
      "ID = 1 ID = 2",  // missing keyword
      "ID = 7x",        // malformed number
      "ID = 1e",        // exponent without digits
      "ID = 1.",        // point without digits
      "ID = .5",        // no leading digit
      "ID = Name",      // columns are not literals
      "Nope = 1",       // no such column
      "id = 1",         // column names are case sensitive
      "[ID = 1",        // unclosed bracket
      "ID = 1e999",     // out of range
      "NOT",
  };
  for (const char* expression : cases) {
    SCOPED_TRACE(expression);
    EXPECT_THROW(table.Select(expression), Net::Rt::FormatException);
  }
}

TEST(RowFilterTest, NestingIsBoundedAndLongChainsStayFlat) {
  DataTable table("Items", Json::parse(kRows));
  const int most = Net::Rt::InputLimits::Current().MaxDepth;
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "ID = 2" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  EXPECT_EQ(Ids(table, nested(most)), IdList{"2"});
  EXPECT_THROW(table.Select(nested(most + 1)), Net::Rt::FormatException);
  std::string nots;
  for (int i = 0; i < most + 1; ++i) nots += "NOT ";
  EXPECT_THROW(table.Select(nots + "ID = 2"), Net::Rt::FormatException);

  std::string chain = "ID = 7";
  for (int i = 0; i < 20000; ++i) chain += " OR ID = 100 AND Score > 0";
  EXPECT_EQ(Ids(table, chain), IdList{"7"});

  Net::Rt::InputLimits limits;
  limits.MaxDepth = 2;
  const Net::Rt::InputLimits::Scope lowered(limits);
  EXPECT_EQ(Ids(table, nested(2)), IdList{"2"});
  EXPECT_THROW(table.Select(nested(3)), Net::Rt::FormatException);
}

TEST(DataTableTest, ColumnsComeFromTheMembersInOrderOfFirstAppearance) {
  DataTable table("Sheet", Json::parse(R"([{"b": 1, "a": 2}, {"c": 3, "a": 4}, {}])"));
  EXPECT_EQ(table.Columns(), (std::vector<std::string>{"b", "a", "c"}));
  ASSERT_EQ(table.Rows().size(), 3u);
  EXPECT_EQ(table.Rows()[0].Text("b"), "1");
  EXPECT_TRUE(table.Rows()[0].IsNull("c"));
  EXPECT_TRUE(table.Rows()[1].IsNull("b"));
  EXPECT_EQ(table.Rows()[1].Text(2), "3");
  EXPECT_TRUE(table.Rows()[2].IsNull("a"));
  EXPECT_EQ(&table.Rows()[2].Table(), &table);
  EXPECT_EQ(table.ColumnIndex("c"), 2u);
  EXPECT_FALSE(table.ColumnIndex("d").has_value());
}

TEST(DataTableTest, SheetsThatAreNotRowsOfPlainValuesThrow) {
  const char* cases[] = {
      R"({"a": 1})",           // not an array
      R"([1, 2])",             // rows that are not objects
      R"([{"a": [1]}])",       // a nested array cell
      R"([{"a": {"b": 1}}])",  // a nested object cell
      "null",
  };
  for (const char* sheet : cases) {
    SCOPED_TRACE(sheet);
    EXPECT_THROW(DataTable("Sheet", Json::parse(sheet)), Net::Rt::SerializationException);
  }
}

TEST(DataTableTest, RenamingChecksEveryNameBeforeTakingAny) {
  DataTable table("Sheet", Json::parse(R"([{"a": 1, "b": 2}])"));
  table.ColumnNames({"b", "a"});  // a swap is no clash
  EXPECT_EQ(table.Columns(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(table.Rows()[0].Text("b"), "1");
  const std::vector<std::vector<std::string>> bad = {{"x", "x"}, {"x", ""}, {"x"}};
  for (const auto& names : bad) {
    EXPECT_THROW(table.ColumnNames(names), Net::Rt::ArgumentException);
    EXPECT_EQ(table.Columns(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(table.ColumnIndex("b"), 0u);
  }
}

TEST(DataRowTest, CellsAsText) {
  struct Case {
    const char* cell;
    const char* text;
  };
  const Case cases[] = {
      {"null", ""},   {"true", "True"},  {"false", "False"},
      {"7", "7"},     {"-12", "-12"},    {"18446744073709551615", "18446744073709551615"},
      {"2.5", "2.5"}, {"1e15", "1E+15"}, {"\"文本\"", "文本"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(DataRow::TextOf(Json::parse(c.cell)), c.text);
  }
}

TEST(DataRowTest, UnknownColumnsThrow) {
  DataTable table("Sheet", Json::parse(R"([{"a": 1}])"));
  const DataRow& row = table.Rows()[0];
  EXPECT_THROW(row["b"], Net::Rt::ArgumentException);
  EXPECT_THROW(row[1], Net::Rt::IndexOutOfRangeException);
  EXPECT_EQ(row.Count(), 1u);
}

}  // namespace
