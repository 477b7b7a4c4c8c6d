// The accessor cache: for each described type, the template (a
// SyncVarInfoPtr with its typed accessor) of each of its marked members,
// keyed by member name. SyncVarField and SyncVarProperty fill it while a
// type is described (possibly at static initialisation); a hand-written
// registrar may add to it from Init. Templates are never written after they
// are added: a registration works on its own copy (CopyTemplate).
//
// Init looks, in the type registry's order, for a described registrar
// "SyncVarGetSetHelperGenerate" and calls its public static "Init"; without
// one it calls the public static "GetPath" of the first described
// "HelperFileInfo". Compiling accessor source at run time is not offered:
// DynamicalCompilation does nothing for a missing file and otherwise says so
// through the log action.
//
// Threads: the cache is filled and read from any thread (its own lock).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "network/sync/SyncVarInfo.h"
#include "platform/runtime/Type.h"

namespace Net::Helper {

class SyncVarGetSetHelper {
 public:
  // Type to member name to template, behind its own lock.
  class CacheTable {
   public:
    // Adds or replaces the template of (type, member).
    void Add(const Rt::Type* type, std::string member,
             std::shared_ptr<Share::SyncVarInfo> syncVarTemplate);
    // The template, or null when the type or the member has none.
    std::shared_ptr<const Share::SyncVarInfo> Find(const Rt::Type* type,
                                                   std::string_view member) const;
    // Number of types with templates.
    int Count() const;

   private:
    mutable std::shared_mutex lock_;
    std::map<const Rt::Type*,
             std::map<std::string, std::shared_ptr<Share::SyncVarInfo>, std::less<>>>
        types_;
  };

  // Created empty on first use; never emptied.
  static CacheTable& Cache();

  static void Init();

  using LogAction = std::function<void(const std::string&)>;
  static void DynamicalCompilation(const std::string& path, const std::vector<std::string>& modules,
                                   const std::string& mainModule, const LogAction& log);
};

}  // namespace Net::Helper
