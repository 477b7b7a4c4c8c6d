#include "launcher/JsonPropertyContractResolver.h"

#include <algorithm>

bool JsonPropertyContractResolver::Includes(std::string_view name) const {
  return std::find(_listExclude.begin(), _listExclude.end(), name) == _listExclude.end();
}

void JsonPropertyContractResolver::Apply(nlohmann::ordered_json& value) const {
  if (_listExclude.empty()) return;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (!Includes(it.key())) {
        it = value.erase(it);
      } else {
        Apply(it.value());
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) Apply(item);
  }
}
