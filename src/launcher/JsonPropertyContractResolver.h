// Leaves named members out of the JSON the launcher writes: built with the
// names to exclude, it removes every object member with one of those names
// (exact, case-sensitive), at every depth. Members of maps written as JSON
// objects count as members too. Immutable after construction; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class JsonPropertyContractResolver {
 public:
  explicit JsonPropertyContractResolver(std::vector<std::string> listExclude)
      : _listExclude(std::move(listExclude)) {}

  // Whether a member of this name is written.
  bool Includes(std::string_view name) const;
  // Removes the excluded members from `value` and everything inside it.
  void Apply(nlohmann::ordered_json& value) const;

 private:
  std::vector<std::string> _listExclude;
};
