#include "core/helpers/FilterTextHelper.h"

#include "platform/runtime/Utf.h"

namespace Net::Helper {
namespace {

const FilterNode* Child(const FilterNode& node, char16_t c) {
  auto it = node.wordDic.find(c);
  return it == node.wordDic.end() ? nullptr : it->second.get();
}

// Walks on from node n at position p. A character without a child here is
// skipped without ending the match; after a hit the scan stays at n.
void Search(const FilterNode& n, const std::u16string& text, std::size_t p,
            std::vector<std::size_t>& matched, int& hits) {
  while (p < text.size()) {
    if (const auto* m = Child(n, text[p])) {
      matched.push_back(p);
      if (m->wordDic.empty() || m->wordEnd) {
        ++hits;
      } else if (p + 1 < text.size()) {
        Search(*m, text, p + 1, matched, hits);
        return;
      }
    }
    ++p;
  }
}

}  // namespace

FilterNode& FilterTextHelper::filter() {
  static FilterNode root;
  return root;
}

void FilterTextHelper::Init(const std::vector<std::string>& texts) {
  for (const auto& t : texts) AddText(t);
}

void FilterTextHelper::AddText(std::string_view text) {
  if (text.empty()) return;
  FilterNode* node = &filter();
  for (char16_t c : Rt::Utf8ToUtf16(text)) {
    auto& child = node->wordDic[c];
    if (!child) child = std::make_unique<FilterNode>();
    node = child.get();
  }
  node->wordEnd = true;
}

std::string FilterTextHelper::FilterText(std::string_view text, int containCount, int& filterLen) {
  std::u16string wide = Rt::Utf8ToUtf16(text);
  std::vector<std::size_t> kept;
  for (std::size_t s = 0; s < wide.size(); ++s) {
    if (!Child(filter(), wide[s])) continue;
    std::vector<std::size_t> matched;
    int hits = 0;
    Search(filter(), wide, s, matched, hits);
    if (hits > 0 || (containCount != 0 && static_cast<int>(matched.size()) >= containCount)) {
      kept = std::move(matched);
      break;
    }
  }
  filterLen = static_cast<int>(kept.size());
  for (std::size_t pos : kept) {
    const char16_t c = wide[pos];
    for (auto& ch : wide)
      if (ch == c) ch = u'*';
  }
  return Rt::Utf16ToUtf8(wide);
}

bool FilterTextHelper::ContainsFilterText(std::string_view text) {
  const std::u16string wide = Rt::Utf8ToUtf16(text);
  for (std::size_t s = 0; s < wide.size(); ++s) {
    if (!Child(filter(), wide[s])) continue;
    std::vector<std::size_t> matched;
    int hits = 0;
    Search(filter(), wide, s, matched, hits);
    if (hits > 0) return true;
  }
  return false;
}

}  // namespace Net::Helper
