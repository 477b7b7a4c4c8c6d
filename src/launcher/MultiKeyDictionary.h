// A map from K1 to maps from K2 to V: the indexer with a K1 gives that key's
// inner map, adding an empty one first when the key is absent. Not locked;
// one thread at a time.
#pragma once

#include <unordered_map>

template <typename K1, typename K2, typename V>
class MultiKeyDictionary : public std::unordered_map<K1, std::unordered_map<K2, V>> {
 public:
  using Inner = std::unordered_map<K2, V>;
  using std::unordered_map<K1, Inner>::unordered_map;

  // Whether the outer map holds k1 and its inner map holds k2.
  bool ContainsKey(const K1& k1, const K2& k2) const {
    auto it = this->find(k1);
    return it != this->end() && it->second.find(k2) != it->second.end();
  }
};
