// Arbitrary received records through the client's command dispatch: the
// first byte is the command, the second the kernel flag, the rest the body,
// which sits inside a larger receive buffer as it does on the wire. The
// dispatch may reject a body with an exception (the record reader logs it);
// nothing may crash or read outside the buffer, and the posted actions run.
// File chunks land in a temporary base folder of the run's own.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "network/client/ClientBase.h"
#include "platform/engine/Application.h"

namespace {

namespace fs = std::filesystem;

struct BaseFolder {
  BaseFolder() {
    std::string pattern = (fs::temp_directory_path() / "client-dispatch-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
    VentorEngine::Application::SetPersistentDataPath(path.string());
  }
  ~BaseFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

class FuzzClient : public Net::Client::ClientBase {
 public:
  FuzzClient() {
    // A server switch would open a real connection.
    OnSwitchPortHandle.Add([](const std::string&, std::uint16_t) {});
  }
  void Dispatch(Net::Share::RPCModel& model, Net::System::Segment& segment) {
    RPCDataHandle(model, segment);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BaseFolder base;
  // Never destroyed: at exit the runtime's statics may already be gone.
  static FuzzClient& client = *new FuzzClient;
  if (size < 2) return 0;
  const std::uint8_t cmd = data[0];
  const bool kernel = (data[1] & 1) != 0;
  // Three bytes of head in front, the body, and stale bytes behind it.
  std::vector<std::uint8_t> bytes{0x82, 'J', cmd};
  bytes.insert(bytes.end(), data + 2, data + size);
  const auto count = static_cast<std::int32_t>(size - 2);
  bytes.resize(bytes.size() + 16, 0xEE);
  auto shared = Net::System::MakeSharedBytes(std::move(bytes));
  Net::System::Segment segment(shared, false);
  segment.Position = 3;
  segment.Count = 3 + count;
  Net::Share::RPCModel model(cmd, kernel, shared, 3, count);
  try {
    client.Dispatch(model, segment);
  } catch (const std::exception&) {
  }
  try {
    client.NetworkTick();
  } catch (const std::exception&) {
  }
  return 0;
}
