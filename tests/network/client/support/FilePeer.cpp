/*
 * Connects a file transfer engine to the scripted peer. What the engine sends leaves as reliable
 * records through the peer; in the other direction Feed walks the peer's record list from where it
 * last stopped and hands chunk and acknowledgement bodies to the engine. The rest gives the file
 * tests a client whose kernel packets leave as ReliableTransport commands, and contents to send
 * and compare.
 */
#include "network/client/support/FilePeer.h"

#include <span>
#include <utility>

#include "core/stream/BufferPool.h"
#include "network/plugins/LumoKernel.h"
#include "network/share/FileChunk.h"
#include "network/share/NetCmd.h"
#include "platform/runtime/Clock.h"

namespace Net::Test {
namespace {

Transfer::FileTransferOptions PeerOptions(const std::string& downloadFolder) {
  Transfer::FileTransferOptions options;
  options.DownloadFolder = downloadFolder;
  return options;
}

}  // namespace

FilePeer::FilePeer(TestPeer& peer, const std::string& downloadFolder)
    : Files(PeerOptions(downloadFolder)), peer_(peer) {
  // The callback holds this object's address, so a FilePeer must stay where it was built while its
  // engine can send.
  Files.Send = [this](std::uint8_t cmd, std::vector<std::uint8_t> body) {
    if (cmd == Share::NetCmd::SendFile) ++sentChunks_;
    peer_.SendRecord(cmd, body, true);
  };
}

void FilePeer::Feed() {
  // Reliable records only come with a new kernel packet.
  const int packets = peer_.KernelPackets();
  if (packets == seenPackets_) return;
  seenPackets_ = packets;
  const auto records = peer_.Records();
  for (; fed_ < records.size(); ++fed_) {
    const auto& record = records[fed_];
    // A skipped record still moves fed_ on, so it is not looked at again.
    if (!record.reliable) continue;
    const auto body = System::MakeSharedBytes(record.body);
    const auto count = static_cast<std::int32_t>(record.body.size());
    if (record.cmd == Share::NetCmd::SendFile) Files.ReceiveChunk(body, 0, count);
    if (record.cmd == Share::NetCmd::Download) Files.ReceiveAck(body, 0, count);
  }
}

void FilePeer::Clear() {
  peer_.Clear();
  // The place must go back with the list: a fed_ left at 5 would skip the next five records.
  fed_ = 0;
  seenPackets_ = 0;
  sentChunks_ = 0;
}

KernelClient::KernelClient(bool multiThread) {
  IsMultiThread = multiThread;
  UseVentorThread = true;
  auto lumo = std::make_shared<Plugins::LumoKernel>(Rt::Clock::System());
  lumo->OnSender([this](const System::SharedBytes& packet) {
    Send(Client::Cmd(Share::NetCmd::ReliableTransport), *packet);
  });
  Lumo(lumo);
}

std::string FilePattern(std::size_t size, int seed) {
  std::string out(size, '\0');
  // Seed 0 gives 3, 10, 17 and so on; 251 is prime, so the pattern repeats only after 251 bytes.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + 3 + seed) % 251);
  return out;
}

std::string ReadStream(Os::FileStream& stream) {
  std::string out(static_cast<std::size_t>(stream.Length()), '\0');
  // A stream that is not at its start reads less than its length; the string shrinks to what came.
  out.resize(stream.Read(std::span(reinterpret_cast<std::uint8_t*>(out.data()), out.size())));
  return out;
}

std::vector<std::uint8_t> ChunkBody(std::int32_t id, const std::string& name) {
  const auto segment = System::BufferPool::Take(1024);
  const std::uint8_t data[4] = {1, 2, 3, 4};
  Share::FileChunk::Write(*segment, id, 8, name, data, 4);
  // Copied before the segment goes back to the pool, where its next user may overwrite it.
  std::vector<std::uint8_t> body(segment->Buffer->begin(),
                                 segment->Buffer->begin() + segment->Position);
  System::BufferPool::Push(segment);
  return body;
}

}  // namespace Net::Test
