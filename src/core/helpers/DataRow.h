// One row of a DataTable: a cell per column of its table, each a JSON scalar
// (null, true/false, a number or a text). Row types read their values from
// it in IDataConfig::Init, by column name or position; Text gives a cell the
// text form the design data's readers expect.
//
// Rows are made only by their table and live as long as it does. Reading is
// safe from any number of threads at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Net::Config {

class DataTable;

class DataRow {
 public:
  using Cell = nlohmann::ordered_json;

  DataRow(const DataTable& table, std::vector<Cell> cells);

  const DataTable& Table() const { return *table_; }
  std::size_t Count() const { return cells_.size(); }

  // The cell of that column; IndexOutOfRangeException past the last column,
  // ArgumentException for a name the table has no column of.
  const Cell& operator[](std::size_t column) const;
  const Cell& operator[](std::string_view column) const;

  bool IsNull(std::size_t column) const { return (*this)[column].is_null(); }
  bool IsNull(std::string_view column) const { return (*this)[column].is_null(); }

  // The cell as text: empty for null, True/False, integers in decimal,
  // other numbers in their shortest round-trip form, texts as they are.
  std::string Text(std::size_t column) const { return TextOf((*this)[column]); }
  std::string Text(std::string_view column) const { return TextOf((*this)[column]); }

  static std::string TextOf(const Cell& cell);

 private:
  const DataTable* table_;
  std::vector<Cell> cells_;
};

}  // namespace Net::Config
