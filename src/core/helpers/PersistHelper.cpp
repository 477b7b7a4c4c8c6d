#include "core/helpers/PersistHelper.h"

#include <filesystem>
#include <system_error>

#include "core/helpers/Config.h"
#include "core/helpers/internal/TextFile.h"
#include "platform/os/AtomicFile.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/JsonReader.h"

namespace Net::Helper {
namespace {

// The name comes from callers that may pass on outside text: keep it a file
// of the settings folder.
void CheckName(std::string_view name) {
  if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    throw Rt::ArgumentException(
        Rt::FormatNoThrow("The settings file name '{0}' is not a plain file name.", name), "name");
}

void CreateFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw Rt::IOException(
        Rt::Format("Could not create the folder '{0}': {1}", folder, error.message()));
}

}  // namespace

std::string PersistHelper::GetPath() {
  return Config::Config::BasePath() + "/ProjectSettings/orlix/";
}

std::string PersistHelper::GetFilePath(std::string_view name) {
  CheckName(name);
  return GetPath() + std::string(name);
}

bool PersistHelper::Exists(std::string_view name) {
  std::string path = GetFilePath(name);
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

nlohmann::ordered_json PersistHelper::Read(std::string_view name) {
  std::string path = GetFilePath(name);
  CreateFolder(GetPath());
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return nullptr;
  const std::string content = Config::detail::ReadTextFile(path);
  if (content.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
  try {
    return Rt::JsonReader<nlohmann::ordered_json>::Parse(content);
  } catch (const nlohmann::json::exception& e) {
    throw Rt::SerializationException(e.what());
  }
}

void PersistHelper::Write(std::string_view text, std::string_view name) {
  std::string path = GetFilePath(name);
  CreateFolder(GetPath());
  Os::AtomicFile::Write(path, text);
}

}  // namespace Net::Helper
