#include "launcher/VersionDictionary.h"

#include "platform/runtime/Exceptions.h"

namespace Main {

void VersionDictionary::Set(const std::string& name, Entry entry) {
  if (!entry) throw Net::Rt::ArgumentNullException("entry");
  const auto it = index_.find(name);
  if (it != index_.end()) {
    order_[it->second].second = std::move(entry);
    return;
  }
  index_.emplace(name, order_.size());
  order_.emplace_back(name, std::move(entry));
}

VersionDictionary::Entry VersionDictionary::Find(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : order_[it->second].second;
}

}  // namespace Main
