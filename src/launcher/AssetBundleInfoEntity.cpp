#include "launcher/AssetBundleInfoEntity.h"

#include "platform/runtime/Exceptions.h"

namespace Main {

void to_json(nlohmann::ordered_json& json, const AssetBundleInfoEntity& entry) {
  json = nlohmann::ordered_json::object();
  json["AssetBundleName"] = entry.AssetBundleName;
  json["MD5"] = entry.MD5;
  json["Size"] = entry.Size;
  json["IsFirstData"] = entry.IsFirstData;
  json["IsEncrypt"] = entry.IsEncrypt;
}

void from_json(const nlohmann::ordered_json& json, AssetBundleInfoEntity& entry) {
  entry = AssetBundleInfoEntity{};
  if (json.contains("AssetBundleName")) json.at("AssetBundleName").get_to(entry.AssetBundleName);
  if (json.contains("MD5")) json.at("MD5").get_to(entry.MD5);
  if (json.contains("Size")) {
    // A negative or fractional size would otherwise wrap or truncate.
    if (!json.at("Size").is_number_unsigned())
      throw Net::Rt::SerializationException("version entry Size is not a whole unsigned number");
    json.at("Size").get_to(entry.Size);
  }
  if (json.contains("IsFirstData")) json.at("IsFirstData").get_to(entry.IsFirstData);
  if (json.contains("IsEncrypt")) json.at("IsEncrypt").get_to(entry.IsEncrypt);
}

}  // namespace Main
