#include "launcher/HttpCallBackArgs.h"

#include "platform/os/Base64.h"

void to_json(nlohmann::ordered_json& json, const HttpCallBackArgs& args) {
  json = nlohmann::ordered_json::object();
  json["HasError"] = args.HasError;
  json["Value"] = args.Value;
  json["Data"] = args.Data.empty() ? nlohmann::ordered_json(nullptr)
                                   : nlohmann::ordered_json(Net::Os::Base64::Encode(args.Data));
}
