// A named table of a DataSet: named columns and rows of cells, read from one
// sheet of design data (a JSON array of row objects). Select picks rows with
// a filter expression (syntax in RowFilter.h).
//
// Building and renaming columns belong to the thread that loads the set;
// once loaded, reading and Select are safe from any number of threads.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/helpers/DataRow.h"

namespace Net::Config {

class DataTable {
 public:
  // Columns are the row objects' member names in order of first appearance;
  // a row that lacks a member has a null cell there. SerializationException
  // when the sheet is not an array of objects or a cell is not a scalar.
  DataTable(std::string tableName, const nlohmann::ordered_json& sheet);
  // Rows point at their table.
  DataTable(const DataTable&) = delete;
  DataTable& operator=(const DataTable&) = delete;

  const std::string& TableName() const { return tableName_; }
  const std::vector<std::string>& Columns() const { return columns_; }
  // Position of the column of that name; none when the table has none.
  std::optional<std::size_t> ColumnIndex(std::string_view name) const;

  // Renames every column at once (names[i] for column i). ArgumentException,
  // with nothing renamed, when the count differs, a name is empty or two
  // names are the same.
  void ColumnNames(const std::vector<std::string>& names);

  const std::vector<DataRow>& Rows() const { return rows_; }

  // The rows the filter expression selects, in table order; every row for
  // an empty (or blank) expression. FormatException for a malformed
  // expression or a column the table does not have.
  std::vector<const DataRow*> Select(std::string_view filterExpression) const;

 private:
  std::string tableName_;
  std::vector<std::string> columns_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::vector<DataRow> rows_;
};

}  // namespace Net::Config
