#include "core/helpers/DataRow.h"

#include <cstdint>
#include <string>
#include <utility>

#include "core/helpers/DataTable.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Config {

DataRow::DataRow(const DataTable& table, std::vector<Cell> cells)
    : table_(&table), cells_(std::move(cells)) {}

const DataRow::Cell& DataRow::operator[](std::size_t column) const {
  if (column >= cells_.size())
    throw Rt::IndexOutOfRangeException(
        Rt::Format("Cannot find column {0}.", static_cast<std::uint64_t>(column)));
  return cells_[column];
}

const DataRow::Cell& DataRow::operator[](std::string_view column) const {
  auto index = table_->ColumnIndex(column);
  if (!index)
    throw Rt::ArgumentException(
        Rt::Format("Column '{0}' does not belong to table {1}.", column, table_->TableName()),
        "columnName");
  return (*this)[*index];
}

std::string DataRow::TextOf(const Cell& cell) {
  switch (cell.type()) {
    case Cell::value_t::null:
      return {};
    case Cell::value_t::string:
      return cell.get_ref<const std::string&>();
    case Cell::value_t::boolean:
      return cell.get<bool>() ? "True" : "False";
    case Cell::value_t::number_integer:
      return std::to_string(cell.get<std::int64_t>());
    case Cell::value_t::number_unsigned:
      return std::to_string(cell.get<std::uint64_t>());
    case Cell::value_t::number_float:
      return Rt::ToText(cell.get<double>());
    default:
      // Tables hold scalars only; anything else shows as its JSON.
      return cell.dump();
  }
}

}  // namespace Net::Config
