// Files both ways at once with the client's own receive thread: the first
// chunk leaves on the caller's thread, the later ones on the receive thread
// that reads the acknowledgements, while the scheduler's thread sends and
// the test's thread runs the frames.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/timing/ThreadManager.h"
#include "network/client/support/FilePeer.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "platform/engine/Application.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace ClientFilesConcurrencyTest {

using Net::Share::FileData;
using Net::Share::NetCmd;
using Net::Test::TestPeer;

TEST(ClientFilesConcurrencyTest, FilesBothWaysAtOnce) {
  Net::System::ThreadManager::Stop();
  Net::Test::TempFolder temp("client-files");
  const std::string previousBase = VentorEngine::Application::persistentDataPath();
  VentorEngine::Application::SetPersistentDataPath((temp.Path() / "base").string());
  TestPeer peer;
  peer.ReplyToIdentity(std::vector<std::uint8_t>{0x02, 0x10, 0x27, 0, 0, 0, 0, 0x01, 0x01}, false);
  peer.AnswerHeartbeats(true);
  Net::Test::FilePeer files(peer, (temp.Path() / "peer" / "").string());
  std::string atPeer, atClient;
  files.Files.OnReceiveFileHandle = [&](const FileData& file) {
    atPeer = Net::Test::ReadStream(*file.fileStream);
    return true;
  };
  {
    Net::Test::KernelClient client(true);
    client.OnReceiveFileHandle([&](const FileData& file) {
      atClient = Net::Test::ReadStream(*file.fileStream);
      return true;
    });
    ASSERT_TRUE(
        client.Connect("127.0.0.1", peer.Port())->Wait(std::chrono::seconds(10)).value_or(false));
    std::atomic<bool> stop{false};
    std::thread scheduler([&] {
      while (!stop.load()) {
        Net::System::ThreadManager::Event().UpdateEvent(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    const std::string up = Net::Test::FilePattern(50001, 1);
    const std::string down = Net::Test::FilePattern(50001, 2);
    ASSERT_TRUE(files.Files.SendFile(temp.Write("in/down.bin", down).string(), 20000));
    ASSERT_TRUE(client.SendFile(temp.Write("out/up.bin", up).string(), 20000));
    EXPECT_TRUE(Net::Test::WaitUntil([&] { return !atPeer.empty() && !atClient.empty(); },
                                     [&] {
                                       files.Feed();
                                       client.NetworkTick();
                                     }));
    EXPECT_EQ(atPeer, up);
    EXPECT_EQ(atClient, down);
    EXPECT_EQ(peer.Records(NetCmd::SendFile).size(), 3u);
    EXPECT_EQ(files.SentChunks(), 3);
    EXPECT_EQ(client.SendingFiles(), 0u);
    EXPECT_EQ(client.ReceivingFiles(), 0u);
    client.Close(false);
    stop.store(true);
    scheduler.join();
  }
  VentorEngine::Application::SetPersistentDataPath(previousBase);
}

}  // namespace ClientFilesConcurrencyTest
