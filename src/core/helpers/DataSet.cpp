#include "core/helpers/DataSet.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/JsonReader.h"

namespace Net::Config {

DataSet DataSet::Parse(std::string_view json) {
  nlohmann::ordered_json sheets;
  try {
    sheets = Rt::JsonReader<nlohmann::ordered_json>::Parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw Rt::SerializationException(e.what());
  }
  if (!sheets.is_object())
    throw Rt::SerializationException("A table set is a JSON object of sheets.");
  DataSet set;
  for (const auto& [name, sheet] : sheets.items())
    set.tables_.push_back(std::make_unique<DataTable>(name, sheet));
  return set;
}

DataTable* DataSet::Find(std::string_view tableName) {
  // The tables themselves are not const: only the set's own view is.
  return const_cast<DataTable*>(std::as_const(*this).Find(tableName));
}

const DataTable* DataSet::Find(std::string_view tableName) const {
  for (const auto& table : tables_)
    if (table->TableName() == tableName) return table.get();
  return nullptr;
}

std::vector<DataTable*> DataSet::Tables() {
  std::vector<DataTable*> tables;
  tables.reserve(tables_.size());
  for (const auto& table : tables_) tables.push_back(table.get());
  return tables;
}

}  // namespace Net::Config
