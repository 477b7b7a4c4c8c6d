/*
 * Builds paths inside the writable data folder and keeps the local version state, which has two
 * halves: a JSON file and a preference string. Relative names pass IsSafeRelativePath before
 * JoinSafe puts them behind a root. The halves are stored by separate calls, SaveVersionFile and
 * SetResourceVersion, and neither updates the other; GetAssetBundleVersionList reads both.
 */
#include "launcher/LocalAssetsManager.h"

#include <filesystem>

#include "launcher/IOUtil.h"
#include "launcher/JsonHelper.h"
#include "launcher/QuenzaConstDefine.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"

namespace Main {

bool LocalAssetsManager::IsSafeRelativePath(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    // For the last part slash is npos, and the huge count npos - start is clamped by substr to the
    // rest of the name.
    const std::string_view part = name.substr(start, slash - start);
    // A trailing slash fails here too: "ui/" moves start to 3, the name's length, so the part is
    // empty. A part such as "..a" passes, as only the exact dot names are refused.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string LocalAssetsManager::JoinSafe(const std::string& root, std::string_view name) {
  if (!IsSafeRelativePath(name))
    throw Net::Rt::ArgumentException("not a safe relative path: " + std::string(name), "name");
  return Net::Rt::Format("{0}/{1}", root, name);
}

std::string LocalAssetsManager::LocalVersionFilePath() const {
  return Net::Rt::Format("{0}/{1}", VentorEngine::Application::persistentDataPath(),
                         QuenzaConstDefine::VersionFileName);
}

bool LocalAssetsManager::GetVersionFileExists() const {
  // The error_code overload turns a failed lookup into false instead of a filesystem exception.
  std::error_code ec;
  return std::filesystem::is_regular_file(LocalVersionFilePath(), ec);
}

std::optional<std::vector<std::uint8_t>> LocalAssetsManager::GetFileBuffer(
    std::string_view relativePath) const {
  // Tested before JoinSafe, which would throw; here a refused name has to look like a missing
  // file.
  if (!IsSafeRelativePath(relativePath)) return std::nullopt;
  return IOUtil::GetFileBuffer(
      JoinSafe(VentorEngine::Application::persistentDataPath(), relativePath));
}

bool LocalAssetsManager::CheckFileExists(std::string_view relativePath) const {
  if (!IsSafeRelativePath(relativePath)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(
      JoinSafe(VentorEngine::Application::persistentDataPath(), relativePath), ec);
}

void LocalAssetsManager::SetResourceVersion(const std::string& version) const {
  VentorEngine::PlayerPrefs::SetString(QuenzaConstDefine::ResourceVersion, version);
}

void LocalAssetsManager::SaveVersionFile(const VersionDictionary& dictionary) const {
  IOUtil::CreateTextFile(LocalVersionFilePath(), ToJson(dictionary));
}

std::unique_ptr<VersionDictionary> LocalAssetsManager::GetAssetBundleVersionList(
    std::string& version) const {
  // Set before the file is read, so the caller's version has changed even when the result is null
  // or the parse throws.
  version = VentorEngine::PlayerPrefs::GetString(QuenzaConstDefine::ResourceVersion);
  return FromJson(IOUtil::GetFileText(LocalVersionFilePath()));
}

std::string LocalAssetsManager::ToJson(const VersionDictionary& dictionary) {
  return JsonHelper::ToJson(dictionary);
}

std::unique_ptr<VersionDictionary> LocalAssetsManager::FromJson(std::string_view text) {
  const JsonHelper::Json json = JsonHelper::Parse(text);
  // Null keeps "nothing stored" apart from a dictionary that was stored with no entries.
  if (json.is_null()) return nullptr;
  auto dictionary = std::make_unique<VersionDictionary>();
  try {
    *dictionary = json.get<VersionDictionary>();
  } catch (const nlohmann::json::exception& e) {
    throw Net::Rt::SerializationException(e.what());
  }
  return dictionary;
}

}  // namespace Main
