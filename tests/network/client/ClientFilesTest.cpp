// Files between a client and the scripted UDP peer over real loopback, the
// records riding both reliable kernels. The peer runs a transfer engine of
// its own, fed by the test from the records the peer has read; the client's
// download folder is under a temporary base path. Only the test's thread
// runs the client's events and NetworkTick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/client/ClientBase.h"
#include "network/plugins/LumoKernel.h"
#include "network/share/FileChunk.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "network/transfer/FileTransfers.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Clock.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace ClientFilesTest {

using Net::Client::ClientBase;
using Net::Client::Cmd;
using Net::Share::FileData;
using Net::Share::NetCmd;
using Net::Share::RTProgress;
using Net::Share::RTState;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

const Bytes kReply{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01};

std::string Pattern(std::size_t size, int seed) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + 3 + seed) % 251);
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadStream(Net::Os::FileStream& stream) {
  std::string out(static_cast<std::size_t>(stream.Length()), '\0');
  out.resize(stream.Read(std::span(reinterpret_cast<std::uint8_t*>(out.data()), out.size())));
  return out;
}

// The body of one chunk record of an 8-byte file: its first 4 bytes.
Bytes ChunkBody(std::int32_t id, const std::string& name) {
  const auto segment = Net::System::BufferPool::Take(1024);
  const std::uint8_t data[4] = {1, 2, 3, 4};
  Net::Share::FileChunk::Write(*segment, id, 8, name, data, 4);
  Bytes body(segment->Buffer->begin(), segment->Buffer->begin() + segment->Position);
  Net::System::BufferPool::Push(segment);
  return body;
}

// A client with the reliable kernel installed as the datagram transport does.
class FileClient : public ClientBase {
 public:
  FileClient() {
    IsMultiThread = false;
    UseVentorThread = true;
    auto lumo = std::make_shared<Net::Plugins::LumoKernel>(Net::Rt::Clock::System());
    lumo->OnSender([this](const Net::System::SharedBytes& packet) {
      Send(Cmd(NetCmd::ReliableTransport), *packet);
    });
    Lumo(lumo);
  }
};

class ClientFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Net::System::ThreadManager::Stop();
    previousBase_ = VentorEngine::Application::persistentDataPath();
    VentorEngine::Application::SetPersistentDataPath((temp.Path() / "base").string());
    client = std::make_unique<FileClient>();
    peer.ReplyToIdentity(kReply, false);
    peer.AnswerHeartbeats(true);
    Net::Transfer::FileTransferOptions options;
    options.DownloadFolder = (temp.Path() / "peer" / "").string();
    peerFiles = std::make_unique<Net::Transfer::FileTransfers>(std::move(options));
    peerFiles->Send = [this](std::uint8_t cmd, Bytes body) {
      if (cmd == NetCmd::SendFile) ++peerChunks;
      peer.SendRecord(cmd, body, true);
    };
    ASSERT_TRUE(
        client->Connect("127.0.0.1", peer.Port())->Wait(std::chrono::seconds(10)).value_or(false));
  }
  void TearDown() override {
    client.reset();
    VentorEngine::Application::SetPersistentDataPath(previousBase_);
  }

  // One round: the client's scheduler (its receive and send), then the
  // peer's engine over the records the peer has read since.
  void Step() {
    Net::System::ThreadManager::Event().UpdateEvent(1);
    // Reliable records only come with a new kernel packet.
    const int packets = peer.KernelPackets();
    if (packets == seenPackets_) return;
    seenPackets_ = packets;
    const auto records = peer.Records();
    for (; fed_ < records.size(); ++fed_) {
      const auto& record = records[fed_];
      if (!record.reliable) continue;
      const auto body = Net::System::MakeSharedBytes(record.body);
      const auto count = static_cast<std::int32_t>(record.body.size());
      if (record.cmd == NetCmd::SendFile) peerFiles->ReceiveChunk(body, 0, count);
      if (record.cmd == NetCmd::Download) peerFiles->ReceiveAck(body, 0, count);
    }
  }
  void ClearPeer() {
    peer.Clear();
    fed_ = 0;
    seenPackets_ = 0;
  }
  bool StepUntil(const std::function<bool()>& done) {
    return Net::Test::WaitUntil(done, [this] { Step(); });
  }
  fs::path Source(const std::string& folder, const std::string& name, const std::string& data) {
    return temp.Write(folder + "/" + name, data);
  }
  fs::path Downloads() const { return temp.Path() / "base" / "download"; }

  Net::Test::TempFolder temp{"client-files"};
  TestPeer peer;
  std::unique_ptr<FileClient> client;
  std::unique_ptr<Net::Transfer::FileTransfers> peerFiles;
  int peerChunks = 0;

 private:
  std::string previousBase_;
  std::size_t fed_ = 0;
  int seenPackets_ = 0;
};

TEST_F(ClientFilesTest, ClientSendsFilesInExactChunksAndPostsItsProgress) {
  struct Row {
    std::size_t size;
    std::size_t chunks;
  };
  int seed = 0;
  for (const Row row : {Row{50000, 1}, Row{50001, 2}}) {
    SCOPED_TRACE(row.size);
    ClearPeer();
    const std::string data = Pattern(row.size, ++seed);
    const std::string name = "up" + std::to_string(row.size) + ".bin";
    std::vector<RTProgress> sent;
    const auto token =
        client->OnSendFileProgress.Add([&](const RTProgress& p) { sent.push_back(p); });
    std::string arrived;
    peerFiles->OnReceiveFileHandle = [&](const FileData& file) {
      arrived = ReadStream(*file.fileStream);
      return true;
    };
    ASSERT_TRUE(client->SendFile(Source("out", name, data).string(), 50000));
    ASSERT_TRUE(StepUntil([&] { return !arrived.empty() && client->SendingFiles() == 0; }));
    EXPECT_EQ(arrived, data);
    // Each chunk went through the client's reliable kernel.
    const auto chunks = peer.Records(NetCmd::SendFile);
    EXPECT_EQ(chunks.size(), row.chunks);
    for (const auto& chunk : chunks) EXPECT_TRUE(chunk.reliable);
    // Progress is posted: nothing before the frame, the Complete in it.
    EXPECT_TRUE(sent.empty());
    client->NetworkTick();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().name, name);
    EXPECT_EQ(sent.back().state, RTState::Complete);
    client->OnSendFileProgress.Remove(token);
  }
}

TEST_F(ClientFilesTest, ClientReceivesFilesIntoItsDownloadFolderAndAcknowledgesEachChunk) {
  struct Row {
    std::size_t size;
    int chunks;
    std::size_t acks;
    bool hook;  // without one the completed file is deleted all the same
  };
  int seed = 0;
  for (const Row row : {Row{50000, 1, 0, true}, Row{50001, 2, 1, true}, Row{50001, 2, 1, false}}) {
    SCOPED_TRACE(row.size);
    ClearPeer();
    peerChunks = 0;
    const std::string data = Pattern(row.size, ++seed);
    const std::string name = "down" + std::to_string(seed) + ".bin";
    std::vector<RTProgress> revd;
    const auto token =
        client->OnRevdFileProgress.Add([&](const RTProgress& p) { revd.push_back(p); });
    std::string arrived;
    if (row.hook) {
      client->OnReceiveFileHandle([&](const FileData& file) {
        arrived = ReadStream(*file.fileStream);
        return true;
      });
    } else {
      client->OnReceiveFileHandle(nullptr);
    }
    ASSERT_TRUE(peerFiles->SendFile(Source("in", name, data).string(), 50000));
    // The completion (progress, then the hook) runs in the client's frame.
    ASSERT_TRUE(StepUntil([&] {
      client->NetworkTick();
      return !revd.empty() && revd.back().state == RTState::Complete;
    }));
    EXPECT_EQ(revd.back().name, name);
    if (row.hook) {
      EXPECT_EQ(arrived, data);
    }
    EXPECT_EQ(peerChunks, row.chunks);
    EXPECT_EQ(peer.Records(NetCmd::Download).size(), row.acks);
    EXPECT_TRUE(fs::is_empty(Downloads()));
    client->OnRevdFileProgress.Remove(token);
  }
}

TEST_F(ClientFilesTest, SameNameFilesAtOnceLandUnderOneAndTwo) {
  std::vector<std::string> contents;
  client->OnReceiveFileHandle([&](const FileData& file) {
    contents.push_back(ReadStream(*file.fileStream));
    return false;  // kept on disk
  });
  const std::string first = Pattern(50001, 1), second = Pattern(50001, 2);
  ASSERT_TRUE(peerFiles->SendFile(Source("a", "same.bin", first).string(), 50000));
  ASSERT_TRUE(peerFiles->SendFile(Source("b", "same.bin", second).string(), 50000));
  ASSERT_TRUE(StepUntil([&] {
    client->NetworkTick();
    return contents.size() == 2;
  }));
  EXPECT_EQ(ReadFile(Downloads() / "same.bin1.temp"), first);
  EXPECT_EQ(ReadFile(Downloads() / "same.bin2.temp"), second);
}

TEST_F(ClientFilesTest, HostileNameIsRefusedAndFoldersAreCutFromNames) {
  Net::Test::LogRecorder log;
  peer.SendRecord(NetCmd::SendFile, ChunkBody(7, ".."), true);
  peer.SendRecord(NetCmd::SendFile, ChunkBody(8, "../../escape.txt"), true);
  // The channel is ordered: the second chunk's ack means both were handled.
  ASSERT_TRUE(StepUntil([&] { return !peer.Records(NetCmd::Download).empty(); }));
  EXPECT_EQ(peer.Records(NetCmd::Download).size(), 1u);
  EXPECT_EQ(client->ReceivingFiles(), 1u);
  EXPECT_FALSE(log.Texts().empty());
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(temp.Path() / "base"))
    names.push_back(fs::relative(entry.path(), temp.Path() / "base").string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"download", "download/escape.txt1.temp"}));
}

TEST_F(ClientFilesTest, CloseKeepsTransfersAndDestroyingTheClientClosesThem) {
  // The peer's engine is not fed: the first chunk stays unacknowledged.
  peer.SendRecord(NetCmd::SendFile, ChunkBody(3, "half.bin"), true);
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client->ReceivingFiles() == 1; },
                                   [] { Net::System::ThreadManager::Event().UpdateEvent(1); }));
  ASSERT_TRUE(client->SendFile(Source("out", "big.bin", Pattern(50001, 3)).string(), 50000));
  client->Close(false);
  EXPECT_EQ(client->ReceivingFiles(), 1u);
  EXPECT_EQ(client->SendingFiles(), 1u);
  EXPECT_TRUE(fs::exists(Downloads() / "half.bin1.temp"));
  client.reset();
  EXPECT_TRUE(fs::is_empty(Downloads()));
}

}  // namespace ClientFilesTest
