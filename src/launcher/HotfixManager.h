// The hot-update step: when the version check ends it makes sure the code
// package is current (downloading it if not), checks it, loads the game's
// two code modules from it and creates the game's entry object from its
// template. From then on the game's code runs.
//
// Downloaded code is never run unchecked. Before anything is loaded, on
// every start, the code package's file is read once into memory and its MD5
// compared with the server's entry; the package is then parsed from those
// same bytes, which checks every asset against the package's SHA-256
// digests; the modules are mapped from exactly those checked bytes. On a
// mismatch nothing is loaded, the file is deleted and fetched once more; a
// second mismatch stops the step with an error. A code package that is
// downloaded is checked the same way before it replaces the installed one
// (the download manager's content check), so a bad release never destroys
// a working package.
//
// Reached through MainEntry::Hotfix(). Main thread only (the thread that
// made it; checked in debug builds).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ObjectInstance.h"
#include "platform/engine/ScriptRegistry.h"
#include "platform/runtime/OwnerThreadCheck.h"

namespace Net::Os {
class CodeModule;
}
namespace VentorEngine {
class AssetBundle;
}

namespace Main {

class HotfixManager : public std::enable_shared_from_this<HotfixManager> {
 public:
  // Where the step stands; what a host waits on.
  enum class State { Idle, CheckingVersion, LoadingCode, Started, Failed };

  // The code modules for which supplementary metadata is loaded, in order.
  static const std::vector<std::string>& AOTMetaAssemblyNames();
  static constexpr const char* kMainModuleAsset = "Tarnwick.dll.bytes";
  static constexpr const char* kFirstPassModuleAsset = "Tarnwick-firstpass.dll.bytes";
  static constexpr const char* kGameEntryTemplate = "gameentry";

  HotfixManager();
  ~HotfixManager();
  HotfixManager(const HotfixManager&) = delete;
  HotfixManager& operator=(const HotfixManager&) = delete;

  // The loaded code package, kept for the life of the process (null before
  // the step loaded one).
  static std::shared_ptr<VentorEngine::AssetBundle> hotfixAb();

  // Hooks the hot-update step to the end of the version check and starts
  // the check.
  void Init();
  // Completes at once when the package is current; otherwise downloads it
  // and completes when it has arrived. A download that fails (or a name the
  // server does not list) reports to onFail, if given, with the name.
  void CheckAndDownload(const std::string& name, std::function<void(const std::string&)> onComplete,
                        std::function<void(const std::string&)> onFail = {});
  // Supplementary metadata of the list's modules from hotfixAb: a recorded
  // step that does nothing on this platform (native modules carry their
  // own); an asset missing from the package is skipped.
  static void LoadMetadataForAOTAssemblies();

  State CurrentState() const { return state_; }
  // Why the step stopped (state Failed), in words for the person starting
  // the game.
  const std::string& FailureReason() const { return failureReason_; }
  // Called once when the step ends: true when the game's entry was made.
  std::function<void(bool started)> OnFinished;

  // The types the game's modules registered, and the game's entry object
  // (null until it is made).
  VentorEngine::ScriptRegistry& Scripts() { return scripts_; }
  const VentorEngine::ObjectInstance* GameEntry() const { return gameEntry_.get(); }

 private:
  void OnCheckVersionComplete();
  void OnCodePackageReady(const std::string& name);
  bool LoadCode(const std::string& name);
  // Deletes the package and fetches it once more; the second time, stops.
  void Refetch(const std::string& name, bool missing);
  void Finish(bool started, const std::string& reason = {});

  State state_ = State::Idle;
  bool refetched_ = false;
  std::string failureReason_;
  // Declared so that the entry object goes before the modules whose code it
  // runs, and the modules before the registry that holds their factories.
  VentorEngine::ScriptRegistry scripts_;
  std::vector<std::unique_ptr<Net::Os::CodeModule>> modules_;
  std::unique_ptr<VentorEngine::ObjectInstance> gameEntry_;
  Net::Rt::OwnerThreadCheck owner_;
};

}  // namespace Main
