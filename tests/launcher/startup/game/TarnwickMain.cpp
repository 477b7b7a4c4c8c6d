// The test game's main code module. Its entry registers the game's entry
// type; the entry, when the launcher makes it from the code package's
// template, reaches a type of the first-pass module through the host, which
// only works once both modules are loaded.
#include <memory>
#include <string>

#include "platform/engine/IModuleHost.h"

namespace {

VentorEngine::IModuleHost* host = nullptr;

class GameEntry : public VentorEngine::ScriptObject {
 public:
  void Awake() override {
    auto helper = host->CreateInstance("Tarnwick.FirstPass.Helper");
    host->Log(helper ? "[Tarnwick] GameEntry awake with first-pass helper"
                     : "[Tarnwick] GameEntry awake without first-pass helper");
  }
  static std::unique_ptr<VentorEngine::ScriptObject> Make() {
    return std::make_unique<GameEntry>();
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int NetModuleMain(void* h) {
  host = static_cast<VentorEngine::IModuleHost*>(h);
  if (!host || !host->RegisterType("Tarnwick.GameEntry", &GameEntry::Make)) return 1;
  host->Log("[Tarnwick] main module started");
  return 0;
}
