// Masks banned words in text. Words are matched even with other characters
// between their letters; every occurrence of a matched character is masked
// with "*". Positions count UTF-16 units. Building (Init, AddText) and
// filtering at the same time is not guarded: build first, then share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/helpers/FilterText.h"

namespace Net::Helper {

// The member function FilterText hides the node type inside the class.
using FilterNode = FilterText;

class FilterTextHelper {
 public:
  static FilterNode& filter();

  static void Init(const std::vector<std::string>& texts);
  static void AddText(std::string_view text);
  static std::string FilterText(std::string_view text, int containCount, int& filterLen);
  static bool ContainsFilterText(std::string_view text);
};

}  // namespace Net::Helper
