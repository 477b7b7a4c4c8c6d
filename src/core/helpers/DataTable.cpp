#include "core/helpers/DataTable.h"

#include <utility>

#include "core/helpers/RowFilter.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Config {

DataTable::DataTable(std::string tableName, const nlohmann::ordered_json& sheet)
    : tableName_(std::move(tableName)) {
  if (!sheet.is_array())
    throw Rt::SerializationException(
        Rt::Format("The sheet '{0}' is not an array of rows.", tableName_));
  for (const auto& row : sheet) {
    if (!row.is_object())
      throw Rt::SerializationException(
          Rt::Format("A row of the sheet '{0}' is not an object.", tableName_));
    for (const auto& [name, cell] : row.items()) {
      if (cell.is_structured())
        throw Rt::SerializationException(Rt::Format(
            "The cell '{0}' of the sheet '{1}' is not a plain value.", name, tableName_));
      if (index_.emplace(name, columns_.size()).second) columns_.push_back(name);
    }
  }
  rows_.reserve(sheet.size());
  for (const auto& row : sheet) {
    std::vector<DataRow::Cell> cells(columns_.size());
    for (const auto& [name, cell] : row.items()) cells[index_.find(name)->second] = cell;
    rows_.emplace_back(*this, std::move(cells));
  }
}

std::optional<std::size_t> DataTable::ColumnIndex(std::string_view name) const {
  auto it = index_.find(name);
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

void DataTable::ColumnNames(const std::vector<std::string>& names) {
  if (names.size() != columns_.size())
    throw Rt::ArgumentException(Rt::Format("The table {0} has {1} columns, not {2}.", tableName_,
                                           static_cast<std::uint64_t>(columns_.size()),
                                           static_cast<std::uint64_t>(names.size())),
                                "names");
  // All names are checked before any is taken, so swapping two names works
  // and a failure leaves the table as it was.
  std::map<std::string, std::size_t, std::less<>> index;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty())
      throw Rt::ArgumentException(Rt::Format("Column {0} of the table {1} has no name.",
                                             static_cast<std::uint64_t>(i), tableName_),
                                  "names");
    if (!index.emplace(names[i], i).second)
      throw Rt::ArgumentException(
          Rt::Format("A column named '{0}' already belongs to the table {1}.", names[i],
                     tableName_),
          "names");
  }
  columns_ = names;
  index_ = std::move(index);
}

std::vector<const DataRow*> DataTable::Select(std::string_view filterExpression) const {
  std::vector<const DataRow*> selected;
  if (filterExpression.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    for (const DataRow& row : rows_) selected.push_back(&row);
    return selected;
  }
  RowFilter filter(filterExpression, *this);
  for (const DataRow& row : rows_)
    if (filter.Matches(row)) selected.push_back(&row);
  return selected;
}

}  // namespace Net::Config
