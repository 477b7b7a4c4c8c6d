// One node of the banned-word tree: whether a banned word ends here and the
// children by 16-bit character. Built once, then only read.
#pragma once

#include <memory>
#include <unordered_map>

namespace Net::Helper {

class FilterText {
 public:
  bool wordEnd = false;
  std::unordered_map<char16_t, std::unique_ptr<FilterText>> wordDic;
};

}  // namespace Net::Helper
