// Design data tables: a set of sheets loaded from JSON, and typed row
// objects made from them on request, cached per row type and filter. Row 0
// of each sheet names its columns, rows 1 and 2 hold further header lines,
// data rows start at row 3 and have an "ID" column.
//
// GetDataConfigs<T> reads the sheet named after T without "DataConfig"
// (ItemDataConfig reads Item): the empty filter takes the data rows with an
// ID, any other filter the rows it selects (syntax in RowFilter.h). Arrays
// are cached per filter and one row ID yields one shared object across all
// filters of T. A failure is logged ("获取Excel表数据异常: ...") and gives
// null.
//
// Not thread safe: one thread at a time (the game loads and reads its data
// on the main thread).
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/helpers/DataSet.h"
#include "core/helpers/IDataConfig.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Config {

template <typename T>
concept DataConfigRow =
    std::derived_from<T, Share::IDataConfig> && std::default_initializable<T> && Rt::Describable<T>;

class TableConfig {
 public:
  template <typename T>
  using Array = std::vector<std::shared_ptr<T>>;

  // LoadTable with the whole text of the file; IOException when it cannot
  // be read.
  void LoadTableFile(const std::string& path);
  // Replaces the tables (not the cached rows). The reader's error reaches
  // the caller (SerializationException, ArgumentException for a first row
  // that names two columns alike), and the previous tables then stay.
  void LoadTable(std::string_view jsonStr);

  // The table of that name, or null.
  const DataTable* GetTable(std::string_view sheetName) const { return dataSet.Find(sheetName); }

  // The row objects the filter selects; the same array for the same filter.
  // Null on failure (logged).
  template <DataConfigRow T>
  std::shared_ptr<const Array<T>> GetDataConfigs(const std::string& filterExpression);

  // The first of GetDataConfigs(filterExpression), or null.
  template <DataConfigRow T>
  std::shared_ptr<T> GetDataConfig(const std::string& filterExpression) {
    auto configs = GetDataConfigs<T>(filterExpression);
    if (!configs || configs->empty()) return nullptr;
    return configs->front();
  }

 private:
  using Objects = std::vector<std::shared_ptr<Share::IDataConfig>>;
  struct Cached {
    std::string filter;
    std::shared_ptr<const void> typed;  // the Array<T> handed out
    Objects objects;                    // the same objects, as row objects
  };
  // One row type's arrays, in the order they were first asked for.
  using FilterMap = std::vector<Cached>;

  static const Cached* Find(const FilterMap& filters, std::string_view filter);
  // The sheet name for a row type's name: every "DataConfig" removed.
  static std::string SheetName(std::string_view typeName);
  // Makes and fills the objects of the selected rows, then swaps in the
  // objects earlier filters already hold for the same IDs.
  Objects Collect(const FilterMap& filters, std::string_view sheet, const std::string& filter,
                  const std::function<std::shared_ptr<Share::IDataConfig>()>& make) const;
  static void LogFailure(const std::exception& e);

  DataSet dataSet;
  std::unordered_map<std::type_index, FilterMap> tableDict;
};

template <DataConfigRow T>
std::shared_ptr<const TableConfig::Array<T>> TableConfig::GetDataConfigs(
    const std::string& filterExpression) {
  try {
    FilterMap& filters = tableDict[std::type_index(typeid(T))];
    if (const Cached* cached = Find(filters, filterExpression))
      return std::static_pointer_cast<const Array<T>>(cached->typed);
    Objects objects = Collect(filters, SheetName(Rt::TypeOf<T>()->Name()), filterExpression,
                              [] { return std::make_shared<T>(); });
    auto typed = std::make_shared<Array<T>>();
    typed->reserve(objects.size());
    // Every object of T's filter map was made as a T.
    for (const auto& object : objects) typed->push_back(std::dynamic_pointer_cast<T>(object));
    filters.push_back(Cached{filterExpression, typed, std::move(objects)});
    return typed;
  } catch (const std::exception& e) {
    LogFailure(e);
    return nullptr;
  }
}

}  // namespace Net::Config
