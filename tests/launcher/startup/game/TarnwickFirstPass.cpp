// The test game's first-pass code module: one helper type for the main
// module's entry to find.
#include <memory>

#include "platform/engine/IModuleHost.h"

namespace {

class Helper : public VentorEngine::ScriptObject {
 public:
  static std::unique_ptr<VentorEngine::ScriptObject> Make() { return std::make_unique<Helper>(); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int NetModuleMain(void* h) {
  auto* host = static_cast<VentorEngine::IModuleHost*>(h);
  if (!host || !host->RegisterType("Tarnwick.FirstPass.Helper", &Helper::Make)) return 1;
  host->Log("[Tarnwick] first-pass module started");
  return 0;
}
