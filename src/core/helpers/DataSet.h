// A set of named DataTables read from design data: one JSON object whose
// members are the sheets (member name = table name), each an array of row
// objects whose members are the cells.
//
// Built on one thread; once built, reading is safe from any number of
// threads. Moves, does not copy.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/helpers/DataTable.h"

namespace Net::Config {

class DataSet {
 public:
  DataSet() = default;
  DataSet(DataSet&&) noexcept = default;
  DataSet& operator=(DataSet&&) noexcept = default;

  // SerializationException when the text is not JSON, or not an object of
  // sheets as DataTable reads them.
  static DataSet Parse(std::string_view json);

  // The table of that name, or null.
  DataTable* Find(std::string_view tableName);
  const DataTable* Find(std::string_view tableName) const;

  // Every table, in the order of the sheets.
  std::vector<DataTable*> Tables();

 private:
  std::vector<std::unique_ptr<DataTable>> tables_;
};

}  // namespace Net::Config
