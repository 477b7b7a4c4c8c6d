// A version dictionary: package name to version entry, enumerated in
// insertion order. Setting a name that is present replaces its entry and
// keeps its place, so the order of the lists the version check builds (and
// of its deletions and downloads) is the order the version file gave.
// Not thread safe: the version check uses it on the main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "launcher/AssetBundleInfoEntity.h"

namespace Main {

class VersionDictionary {
 public:
  using Entry = std::shared_ptr<AssetBundleInfoEntity>;

  // Sets the entry of `name` (a null entry throws ArgumentNullException).
  void Set(const std::string& name, Entry entry);
  // The entry of `name`, or null.
  Entry Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  std::size_t Count() const { return order_.size(); }
  bool Empty() const { return order_.empty(); }

  // Names and entries in insertion order.
  const std::vector<std::pair<std::string, Entry>>& Items() const { return order_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::pair<std::string, Entry>> order_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

// A JSON object whose member names are the package names and whose values
// are the entries, in dictionary order.
void to_json(nlohmann::ordered_json& json, const VersionDictionary& dictionary);
void from_json(const nlohmann::ordered_json& json, VersionDictionary& dictionary);

}  // namespace Main
