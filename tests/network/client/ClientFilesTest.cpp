// Files between a client and the scripted UDP peer over real loopback, the
// records riding both reliable kernels; the client's download folder is
// under a temporary base path. Only the test's thread runs the client's
// events and NetworkTick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/client/support/FilePeer.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "platform/engine/Application.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace ClientFilesTest {

using Net::Share::FileData;
using Net::Share::NetCmd;
using Net::Share::RTProgress;
using Net::Share::RTState;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

const Bytes kReply{0x02, 0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01};

class ClientFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Net::System::ThreadManager::Stop();
    previousBase_ = VentorEngine::Application::persistentDataPath();
    VentorEngine::Application::SetPersistentDataPath((temp.Path() / "base").string());
    client = std::make_unique<Net::Test::KernelClient>(false);
    peer.ReplyToIdentity(kReply, false);
    peer.AnswerHeartbeats(true);
    ASSERT_TRUE(
        client->Connect("127.0.0.1", peer.Port())->Wait(std::chrono::seconds(10)).value_or(false));
  }
  void TearDown() override {
    client.reset();
    VentorEngine::Application::SetPersistentDataPath(previousBase_);
  }

  // One round: the client's scheduler (its receive and send), then the
  // peer's engine.
  bool StepUntil(const std::function<bool()>& done) {
    return Net::Test::WaitUntil(done, [this] {
      Net::System::ThreadManager::Event().UpdateEvent(1);
      files.Feed();
    });
  }
  fs::path Source(const std::string& folder, const std::string& name, const std::string& data) {
    return temp.Write(folder + "/" + name, data);
  }
  fs::path Downloads() const { return temp.Path() / "base" / "download"; }

  Net::Test::TempFolder temp{"client-files"};
  TestPeer peer;
  Net::Test::FilePeer files{peer, (temp.Path() / "peer" / "").string()};
  std::unique_ptr<Net::Test::KernelClient> client;

 private:
  std::string previousBase_;
};

TEST_F(ClientFilesTest, ClientSendsFilesInExactChunksAndPostsItsProgress) {
  struct Row {
    std::size_t size;
    std::size_t chunks;
  };
  int seed = 0;
  for (const Row row : {Row{50000, 1}, Row{50001, 2}}) {
    SCOPED_TRACE(row.size);
    files.Clear();
    const std::string data = Net::Test::FilePattern(row.size, ++seed);
    const std::string name = "up" + std::to_string(row.size) + ".bin";
    std::vector<RTProgress> sent;
    const auto token =
        client->OnSendFileProgress.Add([&](const RTProgress& p) { sent.push_back(p); });
    std::string arrived;
    files.Files.OnReceiveFileHandle = [&](const FileData& file) {
      arrived = Net::Test::ReadStream(*file.fileStream);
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
    files.Clear();
    const std::string data = Net::Test::FilePattern(row.size, ++seed);
    const std::string name = "down" + std::to_string(seed) + ".bin";
    std::vector<RTProgress> revd;
    const auto token =
        client->OnRevdFileProgress.Add([&](const RTProgress& p) { revd.push_back(p); });
    std::string arrived;
    if (row.hook) {
      client->OnReceiveFileHandle([&](const FileData& file) {
        arrived = Net::Test::ReadStream(*file.fileStream);
        return true;
      });
    } else {
      client->OnReceiveFileHandle(nullptr);
    }
    ASSERT_TRUE(files.Files.SendFile(Source("in", name, data).string(), 50000));
    // The completion (progress, then the hook) runs in the client's frame.
    ASSERT_TRUE(StepUntil([&] {
      client->NetworkTick();
      return !revd.empty() && revd.back().state == RTState::Complete;
    }));
    EXPECT_EQ(revd.back().name, name);
    if (row.hook) {
      EXPECT_EQ(arrived, data);
    }
    EXPECT_EQ(files.SentChunks(), row.chunks);
    EXPECT_EQ(peer.Records(NetCmd::Download).size(), row.acks);
    EXPECT_TRUE(fs::is_empty(Downloads()));
    client->OnRevdFileProgress.Remove(token);
  }
}

TEST_F(ClientFilesTest, SameNameFilesAtOnceLandUnderOneAndTwo) {
  std::vector<std::string> contents;
  client->OnReceiveFileHandle([&](const FileData& file) {
    contents.push_back(Net::Test::ReadStream(*file.fileStream));
    return false;  // kept on disk
  });
  const std::string first = Net::Test::FilePattern(50001, 1),
                    second = Net::Test::FilePattern(50001, 2);
  ASSERT_TRUE(files.Files.SendFile(Source("a", "same.bin", first).string(), 50000));
  ASSERT_TRUE(files.Files.SendFile(Source("b", "same.bin", second).string(), 50000));
  ASSERT_TRUE(StepUntil([&] {
    client->NetworkTick();
    return contents.size() == 2;
  }));
  EXPECT_EQ(temp.Read("base/download/same.bin1.temp"), first);
  EXPECT_EQ(temp.Read("base/download/same.bin2.temp"), second);
}

TEST_F(ClientFilesTest, HostileNameIsRefusedAndFoldersAreCutFromNames) {
  Net::Test::LogRecorder log;
  peer.SendRecord(NetCmd::SendFile, Net::Test::ChunkBody(7, ".."), true);
  peer.SendRecord(NetCmd::SendFile, Net::Test::ChunkBody(8, "../../escape.txt"), true);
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
  peer.SendRecord(NetCmd::SendFile, Net::Test::ChunkBody(3, "half.bin"), true);
  ASSERT_TRUE(Net::Test::WaitUntil([&] { return client->ReceivingFiles() == 1; },
                                   [] { Net::System::ThreadManager::Event().UpdateEvent(1); }));
  ASSERT_TRUE(
      client->SendFile(Source("out", "big.bin", Net::Test::FilePattern(50001, 3)).string(), 50000));
  client->Close(false);
  EXPECT_EQ(client->ReceivingFiles(), 1u);
  EXPECT_EQ(client->SendingFiles(), 1u);
  EXPECT_TRUE(fs::exists(Downloads() / "half.bin1.temp"));
  client.reset();
  EXPECT_TRUE(fs::is_empty(Downloads()));
}

// The default download folder is the engine's, read on its main thread:
// a client made on another thread while the main thread waits must not
// ask for it before a file arrives.
TEST(ClientFilesFolderTest, AClientMadeOffTheMainThreadDoesNotWaitForTheEngine) {
  std::packaged_task<bool()> make([] {
    Net::Test::KernelClient client(false);
    return true;
  });
  auto made = make.get_future();
  std::thread maker(std::move(make));
  const bool ready = made.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // A constructor still waiting for the main thread would never return.
  if (ready)
    maker.join();
  else
    maker.detach();
  EXPECT_TRUE(ready);
}

}  // namespace ClientFilesTest
