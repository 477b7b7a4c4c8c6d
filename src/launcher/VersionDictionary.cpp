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

namespace Main {

void to_json(nlohmann::ordered_json& json, const VersionDictionary& dictionary) {
  json = nlohmann::ordered_json::object();
  for (const auto& [name, entry] : dictionary.Items()) json[name] = *entry;
}

void from_json(const nlohmann::ordered_json& json, VersionDictionary& dictionary) {
  if (!json.is_object())
    throw Net::Rt::SerializationException("a version dictionary is a JSON object");
  dictionary = VersionDictionary{};
  for (const auto& [name, value] : json.items()) {
    if (!value.is_object())
      throw Net::Rt::SerializationException("version entry of " + name + " is not an object");
    dictionary.Set(name,
                   std::make_shared<AssetBundleInfoEntity>(value.get<AssetBundleInfoEntity>()));
  }
}

}  // namespace Main
