#include "core/helpers/TableConfig.h"

#include "core/helpers/internal/TextFile.h"
#include "core/log/NDebug.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Net::Config {
namespace {

constexpr std::string_view kIdColumn = "ID";
constexpr std::size_t kFirstDataRow = 3;

}  // namespace

void TableConfig::LoadTableFile(const std::string& path) { LoadTable(detail::ReadTextFile(path)); }

void TableConfig::LoadTable(std::string_view jsonStr) {
  DataSet loaded = DataSet::Parse(jsonStr);
  for (DataTable* table : loaded.Tables()) {
    if (table->Rows().empty()) continue;
    const DataRow& header = table->Rows().front();
    std::vector<std::string> names;
    names.reserve(header.Count());
    for (std::size_t i = 0; i < header.Count(); ++i) names.push_back(header.Text(i));
    table->ColumnNames(names);
  }
  dataSet = std::move(loaded);
}

const TableConfig::Cached* TableConfig::Find(const FilterMap& filters, std::string_view filter) {
  for (const Cached& cached : filters)
    if (cached.filter == filter) return &cached;
  return nullptr;
}

std::string TableConfig::SheetName(std::string_view typeName) {
  constexpr std::string_view kSuffix = "DataConfig";
  std::string sheet;
  for (std::size_t i = 0; i < typeName.size();) {
    if (typeName.substr(i, kSuffix.size()) == kSuffix) {
      i += kSuffix.size();
    } else {
      sheet += typeName[i++];
    }
  }
  return sheet;
}

TableConfig::Objects TableConfig::Collect(
    const FilterMap& filters, std::string_view sheet, const std::string& filter,
    const std::function<std::shared_ptr<Share::IDataConfig>()>& make) const {
  const DataTable* table = GetTable(sheet);
  if (table == nullptr)
    throw Rt::KeyNotFoundException(Rt::Format("Cannot find the table {0}.", sheet));
  Objects objects;
  auto add = [&](const DataRow& row) {
    std::shared_ptr<Share::IDataConfig> object = make();
    object->Init(row);
    objects.push_back(std::move(object));
  };
  if (filter.empty()) {
    const auto& rows = table->Rows();
    for (std::size_t i = kFirstDataRow; i < rows.size(); ++i) {
      const DataRow::Cell& id = rows[i][kIdColumn];
      if (!id.is_null() && !DataRow::TextOf(id).empty()) add(rows[i]);
    }
  } else {
    for (const DataRow* row : table->Select(filter)) add(*row);
  }
  // Later arrays win for an ID, as when each stored object in turn replaces
  // the matching new ones.
  std::unordered_map<std::int32_t, std::shared_ptr<Share::IDataConfig>> shared;
  for (const Cached& cached : filters)
    for (const auto& object : cached.objects) shared[object->ID()] = object;
  if (!shared.empty())
    for (auto& object : objects)
      if (auto it = shared.find(object->ID()); it != shared.end()) object = it->second;
  return objects;
}

void TableConfig::LogFailure(const std::exception& e) {
  Event::NDebug::LogError("获取Excel表数据异常: " + Rt::Describe(e));
}

}  // namespace Net::Config
