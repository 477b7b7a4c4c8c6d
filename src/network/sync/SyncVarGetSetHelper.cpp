/*
 * Keeps the process-wide table of accessor templates, keyed by type and member name, and runs a
 * registrar at start-up. Registrations reach the table through Cache() and Add, and lookups go
 * through Find. A shared lock lets lookups run side by side while Add excludes them. Init finds
 * the registrar by its type name among the registered types.
 */
#include "network/sync/SyncVarGetSetHelper.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/helpers/RunOnLoad.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/TypeRegistry.h"

namespace Net::Helper {

void SyncVarGetSetHelper::CacheTable::Add(const Rt::Type* type, std::string member,
                                          std::shared_ptr<Share::SyncVarInfo> syncVarTemplate) {
  std::unique_lock lock(lock_);
  // Adding the same type and member again replaces the earlier template.
  types_[type][std::move(member)] = std::move(syncVarTemplate);
}

std::shared_ptr<const Share::SyncVarInfo> SyncVarGetSetHelper::CacheTable::Find(
    const Rt::Type* type, std::string_view member) const {
  std::shared_lock lock(lock_);
  const auto byType = types_.find(type);
  if (byType == types_.end()) return nullptr;
  const auto byName = byType->second.find(member);
  if (byName == byType->second.end()) return nullptr;
  // The returned pointer shares ownership, so the template stays alive after the lock is released,
  // even if Add replaces the entry.
  return byName->second;
}

int SyncVarGetSetHelper::CacheTable::Count() const {
  std::shared_lock lock(lock_);
  // Counts types, not members: two marked members of one type give 1.
  return static_cast<int>(types_.size());
}

SyncVarGetSetHelper::CacheTable& SyncVarGetSetHelper::Cache() {
  // Built on first use, which the language makes thread-safe, so registrations made during static
  // initialisation already find a constructed table.
  static CacheTable cache;
  return cache;
}

namespace {

// Runs the first public static method of that name without parameters; if there is none, it
// returns without an error.
void CallStatic(const Rt::Type* type, std::string_view name) {
  for (const Rt::Method& m : type->Methods()) {
    if (m.Name() == name && m.IsStatic() && m.IsPublic() && m.Parameters().empty()) {
      m.Invoke(Rt::Object(), {});
      return;
    }
  }
}

}  // namespace

void SyncVarGetSetHelper::Init() {
  const Rt::Type* fileInfo = nullptr;
  for (const Rt::Type* type : Rt::TypeRegistry::All()) {
    if (type->FullName() == "SyncVarGetSetHelperGenerate") {
      CallStatic(type, "Init");
      return;
    }
    // Only remembered here, because a SyncVarGetSetHelperGenerate later in the registry still
    // takes precedence. GetPath runs only after the whole list has been searched.
    if (fileInfo == nullptr && type->FullName() == "HelperFileInfo") fileInfo = type;
  }
  if (fileInfo != nullptr) CallStatic(fileInfo, "GetPath");
}

void SyncVarGetSetHelper::DynamicalCompilation(const std::string& path,
                                               const std::vector<std::string>&, const std::string&,
                                               const LogAction& log) {
  std::error_code error;
  // The error_code form does not throw on a file system error; it returns false, so such a path is
  // treated as absent and nothing is logged.
  if (!std::filesystem::exists(path, error)) return;
  if (log) log(Rt::FormatNoThrow("此平台不支持运行时编译同步变量辅助类, 请在构建时生成:{0}", path));
}

}  // namespace Net::Helper

// Start-up runs Init through the run-on-load mark.
NET_TYPE(Net::Helper::SyncVarGetSetHelper, "Net.Helper.SyncVarGetSetHelper") {
  b.Class()
      .NoFactory()
      .Method("Init", &Net::Helper::SyncVarGetSetHelper::Init)
      .Mark(Net::Share::RunOnLoad::Name);
}
