// Arbitrary datagrams from a logged-in player through the server's head
// check, record reader, routing and dispatch (reliable channel included).
// The first byte picks the form: odd, the rest is the datagram as it
// stands; even, the rest are records behind a correct CRC head, so the
// dispatch is reached. Nothing may crash or read outside the buffer;
// whatever the dispatch queues is taken out again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/helpers/CRCHelper.h"
#include "core/stream/BufferPool.h"
#include "network/plugins/LumoKernel.h"
#include "network/server/NetPlayer.h"
#include "network/server/UdpServer.h"
#include "network/share/RPCModel.h"

namespace {

using Net::Server::NetPlayer;
using PlayerPtr = std::shared_ptr<NetPlayer>;

// The datagram transport, never started; received files land in a
// temporary folder of the process's own.
class FuzzServer : public Net::Server::UdpServer<> {
 public:
  using ServerBase::AcceptHander;
  FuzzServer() {
    CreateScene(MainSceneName);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("net-fuzz-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    OnDownloadFileHandle = [folder](PlayerPtr, const std::string& name) {
      return (folder / name).string();
    };
  }
  // Small caps on the reliable channel, so the input cannot make it hold
  // much.
  PlayerPtr LoggedIn() {
    if (player_ && player_->Login && !player_->IsDispose()) return player_;
    if (player_) RemoveClient(player_);
    player_ = AcceptHander(nullptr, Net::Os::IpEndPoint::Loopback(++port_));
    LoginHandler(player_);
    auto* kernel = static_cast<Net::Plugins::LumoKernel*>(player_->Lumo.get());
    kernel->MaxPackageLength(1 << 16);
    kernel->MaxPendingBytes(1 << 18);
    kernel->PackageWindow(16);
    return player_;
  }

 private:
  PlayerPtr player_;
  std::uint16_t port_ = 1000;
};

void Drain(Net::System::QueueSafe<Net::Share::RPCModel>& queue) {
  Net::Share::RPCModel model;
  while (queue.TryDequeue(model)) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: at exit the runtime's statics may already be gone.
  static FuzzServer& server = *new FuzzServer;
  if (size < 1 || size > 65000) return 0;
  std::vector<std::uint8_t> datagram;
  if ((data[0] & 1) != 0) {
    datagram.assign(data + 1, data + size);
  } else {
    datagram.push_back(0);
    datagram.insert(datagram.end(), data + 1, data + size);
    datagram[0] =
        Net::Helper::CRCHelper::CRC8(datagram.data(), 1, static_cast<int>(datagram.size()));
  }
  const PlayerPtr player = server.LoggedIn();
  auto segment = Net::System::BufferPool::Take();
  std::copy(datagram.begin(), datagram.end(), segment->Buffer->begin());
  segment->Position = 0;
  segment->Count = static_cast<std::int32_t>(datagram.size());
  try {
    server.DataCRCHandle(player, *segment, false);
  } catch (const std::exception&) {
  }
  Net::System::BufferPool::Push(segment);
  Drain(player->udpRPCModels);
  Drain(player->tcpRPCModels);
  return 0;
}
