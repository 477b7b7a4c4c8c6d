// A whole launcher on a bench, for the start-up tests: temporary packaged
// and writable folders, the test HTTP resource server over a release folder,
// releases made of real content packages (the test game's code package
// among them) and packed version files, and launcher runs driven frame by
// frame with the engine clock stepped by the rig. Each run gets a fresh
// launcher context, as a restart of the application would; the files,
// preferences and the server stay.
//
// Main thread only (the server answers on its own threads).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/HotfixManager.h"
#include "launcher/MainEntryComponent.h"
#include "launcher/ParamsSettings.h"
#include "platform/engine/LogCapture.h"
#include "support/TestHttpServer.h"

namespace Main::Testing {

struct PackageSpec {
  PackageSpec(std::string n, std::vector<std::uint8_t> b, bool f, std::string m = {})
      : name(std::move(n)), bytes(std::move(b)), first(f), md5(std::move(m)) {}

  std::string name;
  std::vector<std::uint8_t> bytes;
  bool first = false;
  // The MD5 the version file lists; empty: the bytes' own.
  std::string md5;
};

class LauncherRig {
 public:
  static constexpr const char* kCode = "game/download/hotfix.assetbundle";

  LauncherRig();
  ~LauncherRig();
  LauncherRig(const LauncherRig&) = delete;
  LauncherRig& operator=(const LauncherRig&) = delete;

  Net::Test::TestHttpServer& Server() { return *server_; }
  VentorEngine::LogCapture& Log() { return *log_; }
  const std::filesystem::path& Persistent() const { return persistent_; }
  const std::filesystem::path& Streaming() const { return streaming_; }
  // The folder the server's files of content version 1.0.0 live in.
  std::filesystem::path ReleaseDir() const;
  // URL path of a released file ("/1.0.0/Android/{name}").
  static std::string UrlPath(const std::string& name);

  // The test game's code package; `tag` adds an asset so that releases of
  // different tags differ in their bytes and MD5.
  static std::vector<std::uint8_t> CodePackage(const std::string& tag = "");
  // A small content package of one asset.
  static std::vector<std::uint8_t> DataPackage(const std::string& text);
  static std::string Md5(const std::vector<std::uint8_t>& bytes);

  // Puts the packages and their version file on the server (replacing the
  // previous release's version file; package files of names not given stay).
  void Publish(const std::string& version, const std::vector<PackageSpec>& packages);
  // Writes a packed version file as the packaged copy.
  void Package(const std::string& version, const std::vector<PackageSpec>& packages);
  // Writes raw bytes as the server's version file.
  void PublishVersionFileBytes(const std::vector<std::uint8_t>& bytes);

  // The settings of a run (a copy; change it before the run).
  ::ParamsSettings Settings() const;
  // Sets a grade setting to `value` for every grade.
  static void SetGrade(::ParamsSettings& settings, const std::string& key, std::int32_t value);
  // Writes Settings() (with the changes) as a settings file for the
  // launcher executable.
  std::string WriteSettingsFile(const ::ParamsSettings& settings) const;

  // One whole start-up: MainEntryComponent::Awake, then frames until the
  // hot-update step has ended (or the time limit). Returns the end state.
  HotfixManager::State RunStartup(const ::ParamsSettings& settings);
  HotfixManager::State RunStartup() { return RunStartup(Settings()); }

  // The version check alone, with the managers made as start-up makes them
  // but with its own completion: true when CheckVersionComplete was called,
  // false when the check failed or did not end in time.
  struct CheckResult {
    bool completed = false;
    bool failed = false;
    int beginDownloadEvents = 0;
    int updateEvents = 0;
    int completeEvents = 0;
    // The last progress the batch reported (IntParam1/2, ULongParam1/2).
    int finished = 0, total = 0;
    std::uint64_t received = 0, totalBytes = 0;
  };
  CheckResult RunCheck(const ::ParamsSettings& settings);
  CheckResult RunCheck() { return RunCheck(Settings()); }

  // Frames of the current run until pred() holds; false after the limit.
  bool RunFrames(const std::function<bool()>& pred,
                 std::chrono::seconds limit = std::chrono::seconds(60));

  // The current run's component (null before the first run).
  MainEntryComponent* Component() const { return component_.get(); }
  // Ends the current run: its managers, modules and game objects go.
  void EndRun();

  std::string Preference(const std::string& key) const;
  std::vector<std::uint8_t> ReadPersistent(const std::string& name) const;
  bool PersistentExists(const std::string& name) const;

 private:
  void BeginRun();

  std::filesystem::path root_, serverRoot_, persistent_, streaming_;
  std::unique_ptr<Net::Test::TestHttpServer> server_;
  std::unique_ptr<VentorEngine::LogCapture> log_;
  std::unique_ptr<MainEntryComponent> component_;
};

}  // namespace Main::Testing
