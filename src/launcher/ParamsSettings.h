// The launcher's settings: web addresses, the POST options of its HTTP
// requests, settings with one value (GeneralParams) and settings with one
// value per device grade (GradeParams), and where the resource server is.
//
// The values come from the launcher's JSON settings file (see
// docs/LAUNCHER.md for its members and defaults); a missing file gives the
// built-in defaults. Set once at start-up on the main thread and read
// afterwards; the lookups may run on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ParamsSettings {
 public:
  enum class DeviceGrade : std::int32_t { Low = 0, Middle = 1, High = 2 };

  struct GeneralParamData {
    std::string Key;
    std::int32_t Value = 0;
  };

  struct GradeParamData {
    std::string Key;
    std::int32_t LowValue = 0;
    std::int32_t MiddleValue = 0;
    std::int32_t HighValue = 0;

    // MiddleValue for Middle, HighValue for High, LowValue for anything else.
    std::int32_t GetValueByGrade(DeviceGrade grade) const;
  };

  // The settings file's name under the packaged data path.
  static constexpr const char* kFileName = "ParamsSettings.json";

  std::string WebAccountUrl;
  std::string TestWebAccountUrl;
  bool IsTest = false;
  bool PostIsEncrypt = false;
  // "Content-Type" of POST requests; none when empty.
  std::string PostContentType;
  std::vector<GeneralParamData> GeneralParams;
  std::vector<GradeParamData> GradeParams;
  // Base address and content version of the resource server, given to the
  // channel configuration when the data manager is made; empty keeps the
  // channel configuration's own default.
  std::string SourceUrl;
  std::string SourceVersion;
  // Check every installed package against its MD5 at each start (reads every
  // byte); off, only their presence and sizes are checked.
  bool VerifyInstalledMD5 = false;

  ParamsSettings() = default;
  ParamsSettings(const ParamsSettings& other);
  ParamsSettings& operator=(const ParamsSettings& other);

  // Value of the first general setting whose key equals `key` ignoring
  // letter case. Without one: logs "GetGradeParamData Fail key={0}" as a
  // Framework error and returns 0.
  std::int32_t GetGradeParamData(std::string_view key) const;
  // Value for `grade` of the first grade setting whose key equals `key`
  // ignoring letter case; the same failure line and 0 without one.
  std::int32_t GetGradeParamData(std::string_view key, DeviceGrade grade) const;
  // Length of GradeParams as the last grade lookup found it.
  std::int32_t m_LenGradeParams() const { return lenGradeParams_.load(std::memory_order_relaxed); }

  // The built-in settings (the values docs/LAUNCHER.md lists).
  static ParamsSettings Default();
  // Settings read from JSON text: members that are present replace the
  // defaults (an array replaces the whole default array); a SourceUrl
  // without its trailing "/" gets one. Members it does not know are left
  // out and their names (entries' as "GradeParams[1].Kye") added to
  // `unknown`, if given. Throws FormatException for text that is not a JSON
  // object or a member of the wrong type.
  static ParamsSettings FromJson(std::string_view text,
                                 std::vector<std::string>* unknown = nullptr);
  // The settings file at `path`; the defaults when it does not exist,
  // unless `required`. Unknown members are logged as Framework warnings by
  // name. Throws IOException naming the file when it cannot be read (or,
  // required, does not exist), FormatException as FromJson.
  static std::shared_ptr<ParamsSettings> Load(const std::string& path, bool required = false);
  // "{streamingAssetsPath}/ParamsSettings.json".
  static std::string DefaultFilePath();

 private:
  mutable std::atomic<std::int32_t> lenGradeParams_{0};
};
