#include "launcher/ParamsSettings.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "launcher/ChannelConfigEntity.h"
#include "launcher/IOUtil.h"
#include "launcher/MainEntry.h"
#include "launcher/QuenzaConstDefine.h"
#include "launcher/internal/TextCase.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/JsonReader.h"

namespace {

using Json = nlohmann::json;
using Net::Rt::FormatException;

void LogMissing(std::string_view key) {
  Main::MainEntry::LogError(Main::MainEntry::LogCategory::Framework,
                            "GetGradeParamData Fail key={0}", key);
}

const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

void ReadString(const Json& object, const char* name, std::string& out) {
  if (const Json* v = Member(object, name)) {
    if (!v->is_string()) throw FormatException(Net::Rt::Format("{0} must be a string", name));
    out = v->get<std::string>();
  }
}

void ReadBool(const Json& object, const char* name, bool& out) {
  if (const Json* v = Member(object, name)) {
    if (!v->is_boolean()) throw FormatException(Net::Rt::Format("{0} must be true or false", name));
    out = v->get<bool>();
  }
}

void ReadInt(const Json& object, const char* name, std::int32_t& out) {
  if (const Json* v = Member(object, name)) {
    if (!v->is_number_integer())
      throw FormatException(Net::Rt::Format("{0} must be an integer", name));
    const bool fits = v->is_number_unsigned()
                          ? v->get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                          : v->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                v->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) throw FormatException(Net::Rt::Format("{0} is outside the 32-bit range", name));
    const auto wide = v->get<std::int64_t>();
    out = static_cast<std::int32_t>(wide);
  }
}

const Json& ArrayMember(const Json& object, const char* name) {
  const Json& v = object.at(name);
  if (!v.is_array()) throw FormatException(Net::Rt::Format("{0} must be an array", name));
  return v;
}

void RequireObject(const Json& v, const char* what) {
  if (!v.is_object()) throw FormatException(Net::Rt::Format("{0} must be an object", what));
}

// Adds the members of `object` that are not in `known` to `unknown`, named
// with `prefix`.
void FindUnknown(const Json& object, std::initializer_list<std::string_view> known,
                 const std::string& prefix, std::vector<std::string>* unknown) {
  if (!unknown) return;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      unknown->push_back(prefix + it.key());
}

}  // namespace

std::int32_t ParamsSettings::GradeParamData::GetValueByGrade(DeviceGrade grade) const {
  switch (grade) {
    case DeviceGrade::Middle:
      return MiddleValue;
    case DeviceGrade::High:
      return HighValue;
    default:
      return LowValue;
  }
}

ParamsSettings::ParamsSettings(const ParamsSettings& other)
    : WebAccountUrl(other.WebAccountUrl),
      TestWebAccountUrl(other.TestWebAccountUrl),
      IsTest(other.IsTest),
      PostIsEncrypt(other.PostIsEncrypt),
      PostContentType(other.PostContentType),
      GeneralParams(other.GeneralParams),
      GradeParams(other.GradeParams),
      SourceUrl(other.SourceUrl),
      SourceVersion(other.SourceVersion),
      VerifyInstalledMD5(other.VerifyInstalledMD5),
      lenGradeParams_(other.m_LenGradeParams()) {}

ParamsSettings& ParamsSettings::operator=(const ParamsSettings& other) {
  if (this != &other) {
    WebAccountUrl = other.WebAccountUrl;
    TestWebAccountUrl = other.TestWebAccountUrl;
    IsTest = other.IsTest;
    PostIsEncrypt = other.PostIsEncrypt;
    PostContentType = other.PostContentType;
    GeneralParams = other.GeneralParams;
    GradeParams = other.GradeParams;
    SourceUrl = other.SourceUrl;
    SourceVersion = other.SourceVersion;
    VerifyInstalledMD5 = other.VerifyInstalledMD5;
    lenGradeParams_.store(other.m_LenGradeParams(), std::memory_order_relaxed);
  }
  return *this;
}

std::int32_t ParamsSettings::GetGradeParamData(std::string_view key) const {
  for (const auto& entry : GeneralParams)
    if (Main::detail::EqualsIgnoreCase(std::string_view(entry.Key), key)) return entry.Value;
  LogMissing(key);
  return 0;
}

std::int32_t ParamsSettings::GetGradeParamData(std::string_view key, DeviceGrade grade) const {
  lenGradeParams_.store(static_cast<std::int32_t>(GradeParams.size()), std::memory_order_relaxed);
  for (const auto& entry : GradeParams)
    if (Main::detail::EqualsIgnoreCase(std::string_view(entry.Key), key))
      return entry.GetValueByGrade(grade);
  LogMissing(key);
  return 0;
}

ParamsSettings ParamsSettings::Default() {
  using K = Main::QuenzaConstDefine;
  ParamsSettings s;
  s.PostContentType = "application/json";
  s.SourceUrl = ChannelConfigEntity::kDefaultSourceUrl;
  s.SourceVersion = ChannelConfigEntity::kDefaultSourceVersion;
  s.GradeParams = {
      {K::Http_Retry, 3, 3, 3},
      {K::Http_RetryInterval, 2, 2, 2},
      {K::Download_Retry, 3, 3, 3},
      {K::Download_RetryInterval, 0, 0, 0},
      {K::Download_RoutineCount, 3, 4, 5},
      {K::Download_FlushSize, 1048576, 1048576, 1048576},
      {K::Pool_ReleaseClassObjectInterval, 30, 30, 30},
      {K::Pool_ReleaseAssetBundleInterval, 60, 60, 60},
      {K::Pool_ReleaseAssetInterval, 60, 60, 60},
      {K::UI_PoolMaxCount, 5, 10, 15},
      {K::UI_Expire, 60, 60, 60},
      {K::UI_ClearInterval, 30, 30, 30},
  };
  return s;
}

ParamsSettings ParamsSettings::FromJson(std::string_view text, std::vector<std::string>* unknown) {
  Json root = Net::Rt::JsonReader<Json>::Parse(text, false);
  if (root.is_discarded()) throw FormatException("the settings are not valid JSON");
  RequireObject(root, "the settings");
  ParamsSettings s = Default();
  ReadString(root, "WebAccountUrl", s.WebAccountUrl);
  ReadString(root, "TestWebAccountUrl", s.TestWebAccountUrl);
  ReadBool(root, "IsTest", s.IsTest);
  ReadBool(root, "PostIsEncrypt", s.PostIsEncrypt);
  ReadString(root, "PostContentType", s.PostContentType);
  ReadString(root, "SourceUrl", s.SourceUrl);
  ReadString(root, "SourceVersion", s.SourceVersion);
  // Files are fetched at SourceUrl followed by the version: without the
  // slash the host's port and the version would run together.
  if (!s.SourceUrl.empty() && !s.SourceUrl.ends_with('/')) s.SourceUrl += '/';
  ReadBool(root, "VerifyInstalledMD5", s.VerifyInstalledMD5);
  FindUnknown(root,
              {"WebAccountUrl", "TestWebAccountUrl", "IsTest", "PostIsEncrypt", "PostContentType",
               "SourceUrl", "SourceVersion", "VerifyInstalledMD5", "GeneralParams", "GradeParams"},
              "", unknown);
  if (Member(root, "GeneralParams")) {
    s.GeneralParams.clear();
    for (const Json& item : ArrayMember(root, "GeneralParams")) {
      RequireObject(item, "a GeneralParams entry");
      FindUnknown(item, {"Key", "Value"},
                  Net::Rt::Format("GeneralParams[{0}].", s.GeneralParams.size()), unknown);
      GeneralParamData d;
      ReadString(item, "Key", d.Key);
      ReadInt(item, "Value", d.Value);
      s.GeneralParams.push_back(std::move(d));
    }
  }
  if (Member(root, "GradeParams")) {
    s.GradeParams.clear();
    for (const Json& item : ArrayMember(root, "GradeParams")) {
      RequireObject(item, "a GradeParams entry");
      FindUnknown(item, {"Key", "LowValue", "MiddleValue", "HighValue"},
                  Net::Rt::Format("GradeParams[{0}].", s.GradeParams.size()), unknown);
      GradeParamData d;
      ReadString(item, "Key", d.Key);
      ReadInt(item, "LowValue", d.LowValue);
      ReadInt(item, "MiddleValue", d.MiddleValue);
      ReadInt(item, "HighValue", d.HighValue);
      s.GradeParams.push_back(std::move(d));
    }
  }
  return s;
}

std::shared_ptr<ParamsSettings> ParamsSettings::Load(const std::string& path, bool required) {
  // Only a file that is not there gives the defaults; one that cannot be
  // read (a folder, no permission) is an error.
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = IOUtil::GetFileBuffer(path);
  } catch (const Net::Rt::IOException& e) {
    throw Net::Rt::IOException(
        Net::Rt::Format("the settings file cannot be read: {0}", e.Message()));
  }
  if (!bytes) {
    if (required)
      throw Net::Rt::IOException(Net::Rt::Format("the settings file {0} does not exist", path));
    return std::make_shared<ParamsSettings>(Default());
  }
  std::string text(bytes->begin(), bytes->end());
  // A byte-order mark is allowed in front of the JSON text.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<std::string> unknown;
  std::shared_ptr<ParamsSettings> settings;
  try {
    settings = std::make_shared<ParamsSettings>(FromJson(text, &unknown));
  } catch (const FormatException& e) {
    throw FormatException(Net::Rt::Format("{0}: {1}", path, e.Message()));
  }
  for (const auto& name : unknown)
    Main::MainEntry::LogWarning(Main::MainEntry::LogCategory::Framework,
                                "unknown member {0} in the settings file {1}", name, path);
  return settings;
}

std::string ParamsSettings::DefaultFilePath() {
  return VentorEngine::Application::streamingAssetsPath() + "/" + kFileName;
}
