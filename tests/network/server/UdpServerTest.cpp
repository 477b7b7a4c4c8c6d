// The datagram transport over real UDP on 127.0.0.1: its socket and the
// reliable channel it gives each player, echoes through the real send path,
// the largest datagram, and files both ways between a peer with its own
// file-transfer engine and the server's players.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/stream/Segment.h"
#include "core/support/LogRecorder.h"
#include "core/timing/ThreadManager.h"
#include "network/server/LumoServer.h"
#include "network/server/UdpServer.h"
#include "network/share/FileChunk.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "network/transfer/FileTransferOptions.h"
#include "network/transfer/FileTransfers.h"
#include "platform/os/FileStream.h"
#include "platform/os/IpEndPoint.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace {

using Net::Share::NetCmd;
using Net::Test::TestPeer;
using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<TestPeer::Record>;
using Server = Net::Server::UdpServer<>;
using PlayerPtr = Server::PlayerPtr;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
bool WaitFor(const std::function<bool()>& done) { return Net::Test::WaitUntil(done, Pause); }

int CountOf(const TestPeer& peer, std::uint8_t cmd) {
  return static_cast<int>(peer.Records(cmd).size());
}
// True once the peer holds n or more records of cmd, counted over what it has stored so far. After
// ten seconds without them the result is false.
bool Got(const TestPeer& peer, std::uint8_t cmd, int n = 1) {
  return peer.WaitFor(
      [&](const Records& r) {
        return std::count_if(r.begin(), r.end(), [cmd](const auto& x) { return x.cmd == cmd; }) >=
               n;
      },
      std::chrono::milliseconds(10000));
}

// Repeats the letters a to w, a period of 23 that divides neither chunk size used here. With
// chunks of 1000 the second begins with l (1000 % 23 = 11) and the third with w (2000 % 23 = 22),
// so swapped or repeated chunks change the text.
std::string Content(std::int64_t length) {
  std::string text;
  for (std::int64_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 23));
  return text;
}
// Goes back to the start first, since the stream may stand at the end of what was just written.
// The stream's position is left moved.
std::string ReadAll(Net::Os::FileStream& stream) {
  std::string text(static_cast<std::size_t>(stream.Length()), '\0');
  stream.Position(0);
  stream.Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  return text;
}

// A client's file transfers over a TestPeer: what the engine sends goes out
// as reliable records, and Pump hands it the transfer records that arrived.
class PeerFiles {
 public:
  // The hooks capture this, so the object has to stay where it was built, and the peer has to
  // outlive it.
  PeerFiles(TestPeer& peer, const std::string& folder) : peer_(peer), engine_(Options(folder)) {
    engine_.Send = [this](std::uint8_t cmd, Bytes body) { peer_.SendRecord(cmd, body, true); };
    // Reads the text while the hook still has the stream, and keeps the copy instead of the stream
    // or its path.
    engine_.OnReceiveFileHandle = [this](const Net::Share::FileData& data) {
      std::lock_guard lock(lock_);
      received_.push_back(ReadAll(*data.fileStream));
      return true;
    };
  }
  Net::Transfer::FileTransfers& Engine() { return engine_; }
  // Nothing reaches the engine except through this call, so tests pass it as the step of their
  // wait loop. It takes the peer's full record list and continues at seen_. Clearing the peer
  // after the first Pump would leave seen_ past the end, and new records would be skipped until
  // the list had grown beyond it.
  void Pump() {
    const Records records = peer_.Records();
    for (; seen_ < records.size(); ++seen_) {
      const auto& r = records[seen_];
      auto body = Net::System::MakeSharedBytes(r.body);
      const auto count = static_cast<std::int32_t>(r.body.size());
      // The two commands are the two directions: SendFile brings a chunk of a file the server
      // sends, Download brings the server's acknowledgement for a file this engine sends.
      if (r.cmd == NetCmd::SendFile) engine_.ReceiveChunk(body, 0, count);
      if (r.cmd == NetCmd::Download) engine_.ReceiveAck(body, 0, count);
    }
    Pause();
  }
  // Returns a copy made under the lock, so the caller can look through it without holding
  // anything.
  std::vector<std::string> Received() {
    std::lock_guard lock(lock_);
    return received_;
  }

 private:
  // Static because it runs in the initialiser list, before the object is complete. The slash is
  // added here, so callers pass the bare folder path.
  static Net::Transfer::FileTransferOptions Options(const std::string& folder) {
    Net::Transfer::FileTransferOptions options;
    options.DownloadFolder = folder + "/";
    return options;
  }
  TestPeer& peer_;
  Net::Transfer::FileTransfers engine_;
  std::size_t seen_ = 0;
  std::mutex lock_;
  std::vector<std::string> received_;
};

// Start is left to the test body, so that a case can set options and hooks while no server thread
// is running yet.
class UdpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Net::System::ThreadManager::Stop();
    server.MaxThread = 2;
  }
  void TearDown() override { server.Close(); }
  // Finds the player by the address its datagrams come from, loopback plus the peer's port. The
  // result is null while the server has no such client, so callers check it before use.
  PlayerPtr PlayerOf(const TestPeer& peer) {
    PlayerPtr player;
    server.AllClients.TryGetValue(Net::Os::IpEndPoint::Loopback(peer.Port()), player);
    return player;
  }
  // A peer accepted by its first heartbeat and logged in by a request.
  std::unique_ptr<TestPeer> LoggedIn() {
    auto peer = std::make_unique<TestPeer>();
    peer->Target(Net::Os::IpEndPoint::Loopback(server.Port));
    peer->SendRecord(NetCmd::SendHeartbeat, {});
    EXPECT_TRUE(Got(*peer, NetCmd::Identify));
    peer->SendRecord(NetCmd::OtherCmd, {});
    EXPECT_TRUE(Got(*peer, NetCmd::Identify, 2));
    // The two replies do not by themselves show that the Login flag is set, so it is polled. A
    // player that is not found yet counts as not logged in.
    EXPECT_TRUE(WaitFor([&] {
      auto player = PlayerOf(*peer);
      return player && player->Login;
    }));
    return peer;
  }
  Server server;
};

// Starting on port 0 lets the system choose a free port. The check is that Port is then replaced
// by the number the socket really has, for whichever transport T is.
template <typename T>
void ExpectBoundPort() {
  // Done here because these cases run without the fixture, whose SetUp would do it.
  Net::System::ThreadManager::Stop();
  T server;
  server.MaxThread = 1;
  server.Start(0);
  EXPECT_NE(server.Port, 0);
  EXPECT_EQ(server.Port, server.Server->LocalEndPoint().Port);
  server.Close();
}

TEST(UdpServerPortTest, AfterStartOnZeroPortIsTheBoundPort) {
  ExpectBoundPort<Net::Server::UdpServer<>>();
  ExpectBoundPort<Net::Server::LumoServer<>>();
}

TEST_F(UdpServerTest, APlayerGetsAChannelWithTheServersSettingsAndEchoesArrive) {
  // Set before Start, so they are in force when the peer's first heartbeat creates the player. The
  // same three numbers are read back from the player's channel below.
  server.MTU = 1200;
  server.RTO = 700;
  server.MTPS = 4096;
  server.FlowControl = Net::Share::FlowControlMode::Normal;
  server.Start(0);
  auto peer = LoggedIn();
  const PlayerPtr player = PlayerOf(*peer);
  // Both members are pointers. Stopping here keeps the lines below from using a null channel.
  ASSERT_TRUE(player && player->Lumo && player->ftpDic);
  EXPECT_EQ(player->Lumo->MTU(), 1200);
  EXPECT_EQ(player->Lumo->RTO(), 700);
  EXPECT_EQ(player->Lumo->MTPS(), 4096);
  EXPECT_EQ(player->Lumo->RemotePoint(), player->RemotePoint);
  EXPECT_TRUE(std::find(server.ThreadGroups.begin(), server.ThreadGroups.end(), player->Group) !=
              server.ThreadGroups.end());
  EXPECT_GT(peer->KernelPackets(), 0) << "the identity came through the channel";

  const Bytes body{4, 5, 6};
  peer->SendRecords(TestPeer::RawRecord(NetCmd::Local, body));
  peer->SendRecords(TestPeer::RawRecord(NetCmd::LocalRT, body), true);
  ASSERT_TRUE(Got(*peer, NetCmd::Local));
  ASSERT_TRUE(Got(*peer, NetCmd::LocalRT));
  EXPECT_EQ(peer->Records(NetCmd::Local).at(0).body, body);
  EXPECT_FALSE(peer->Records(NetCmd::Local).at(0).reliable);
  EXPECT_EQ(peer->Records(NetCmd::LocalRT).at(0).body, body);
  EXPECT_TRUE(peer->Records(NetCmd::LocalRT).at(0).reliable);
}

// Notes which thread accepted each endpoint.
class AcceptThreadServer : public Server {
 public:
  using Server::AcceptHander;
  // May run on several receive threads at once, hence the lock. The entry is written before the
  // base class accepts the player, so it is there by the time the peer sees its Identify. The
  // inner block ends the lock first, so the base call does not hold up other threads.
  void AcceptHander(const PlayerPtr& player) override {
    {
      std::lock_guard lock(lock_);
      acceptedOn_[player->RemotePoint.Port] = std::this_thread::get_id();
    }
    Server::AcceptHander(player);
  }
  // A port that was never accepted gets a default id from the map, which equals no running thread,
  // so the comparison in the test fails instead of passing by chance.
  std::thread::id AcceptedOn(std::uint16_t port) {
    std::lock_guard lock(lock_);
    return acceptedOn_[port];
  }

 private:
  std::mutex lock_;
  std::map<std::uint16_t, std::thread::id> acceptedOn_;
};

// How the peers are spread over the threads is up to the system. The test does not depend on it,
// because it compares the group thread and the accepting thread peer by peer.
TEST(UdpServerGroupTest, APlayerIsServedByTheReceiveThreadThatReadItsFirstDatagram) {
  Net::System::ThreadManager::Stop();
  AcceptThreadServer server;
  server.MaxThread = 4;
  server.Start(0);
  std::vector<std::unique_ptr<TestPeer>> peers;
  // All heartbeats go out before the first wait, so several receive threads can be accepting at
  // the same time.
  for (int i = 0; i < 6; ++i) {
    peers.push_back(std::make_unique<TestPeer>());
    peers.back()->Target(Net::Os::IpEndPoint::Loopback(server.Port));
    peers.back()->SendRecord(NetCmd::SendHeartbeat, {});
  }
  for (const auto& peer : peers) {
    ASSERT_TRUE(Got(*peer, NetCmd::Identify));
    PlayerPtr player;
    ASSERT_TRUE(server.AllClients.TryGetValue(Net::Os::IpEndPoint::Loopback(peer->Port()), player));
    ASSERT_TRUE(player->Group && player->Group->Thread);
    EXPECT_EQ(player->Group->Thread->Id(), server.AcceptedOn(peer->Port()));
  }
  server.Close();
}

TEST_F(UdpServerTest, ADatagramOf65506BytesIsSentAndOneOf65507IsRefused) {
  server.Start(0);
  auto peer = LoggedIn();
  const PlayerPtr player = PlayerOf(*peer);
  ASSERT_TRUE(player);
  Net::Test::LogRecorder log;
  peer->Clear();
  // The refused one goes first. Once the second has arrived, the first has had its turn, and its
  // absence below means something. The different fill bytes tell the two apart.
  server.SendByteData(player, Bytes(65507, 1), false);
  server.SendByteData(player, Bytes(65506, 2), false);
  ASSERT_TRUE(WaitFor([&] {
    for (const Bytes& d : peer->Datagrams())
      if (d.size() == 65506) return true;
    return false;
  }));
  for (const Bytes& d : peer->Datagrams()) EXPECT_NE(d.size(), 65507u);
  const auto texts = log.Texts();
  // Exactly one entry: the oversized send is reported once and the one that fits is not reported.
  EXPECT_EQ(
      std::count(texts.begin(), texts.end(), "[" + player->ToString() + "] 数据太大! 请使用SendRT"),
      1);
}

TEST_F(UdpServerTest, AFileGoesToThePlayerInExactChunksAndComesBack) {
  Net::Test::TempFolder folder("udp-files");
  std::vector<std::string> serverGot;
  std::mutex gotLock;
  std::vector<std::string> downloadNames;
  // The hook chooses where the server stores an incoming file. The prefix keeps back.bin, which
  // the peer's engine reads from this same folder, from being overwritten by its own copy.
  server.OnDownloadFileHandle = [&](PlayerPtr, const std::string& name) {
    std::lock_guard lock(gotLock);
    downloadNames.push_back(name);
    return folder.File("in-" + name);
  };
  // Hooks are called by the server while the test thread polls, so both lists are guarded by
  // gotLock and the counter is atomic.
  server.OnReceiveFileHandle.Add([&](PlayerPtr, const Net::Share::FileData& data, bool&) {
    std::lock_guard lock(gotLock);
    serverGot.push_back(ReadAll(*data.fileStream));
  });
  std::atomic<int> sendCompletes{0};
  server.OnSendFileProgress.Add([&](PlayerPtr, const Net::Share::RTProgress& p) {
    if (p.state == Net::Share::RTState::Complete) ++sendCompletes;
  });
  server.Start(0);
  auto peer = LoggedIn();
  const PlayerPtr player = PlayerOf(*peer);
  ASSERT_TRUE(player);
  // The peer gets a folder of its own, so its received out.bin cannot land on the file the server
  // is reading.
  std::filesystem::create_directories(folder.Path() / "peer");
  PeerFiles files(*peer, (folder.Path() / "peer").string());

  // Server to peer: 2.5 chunks of 1,000 bytes are three chunks.
  const std::string out = Content(2500);
  folder.Write("out.bin", out);
  ASSERT_TRUE(server.SendFile(player, folder.File("out.bin"), 1000));
  // Pump is the step between two checks. Without it the peer would store the chunks but never
  // acknowledge them, and the transfer would stand still.
  ASSERT_TRUE(
      Net::Test::WaitUntil([&] { return files.Received().size() == 1; }, [&] { files.Pump(); }));
  EXPECT_EQ(files.Received().at(0), out);
  EXPECT_EQ(CountOf(*peer, NetCmd::SendFile), 3);
  EXPECT_EQ(sendCompletes, 1);
  EXPECT_EQ(player->ftpDic->OutgoingCount(), 0u);

  // Peer to server: exactly two chunks, so one acknowledgement.
  const std::string back = Content(1600);
  folder.Write("back.bin", back);
  // Taken before the upload, so that the check at the end is a difference and earlier Download
  // records do not matter.
  const int acks = CountOf(*peer, NetCmd::Download);
  ASSERT_TRUE(files.Engine().SendFile(folder.File("back.bin"), 800));
  ASSERT_TRUE(Net::Test::WaitUntil(
      [&] {
        std::lock_guard lock(gotLock);
        return serverGot.size() == 1;
      },
      [&] { files.Pump(); }));
  // Held to the end of the test. It has to come after the wait, since the wait's condition takes
  // the same lock, which is not recursive.
  std::lock_guard lock(gotLock);
  EXPECT_EQ(serverGot.at(0), back);
  EXPECT_EQ(downloadNames, std::vector<std::string>{"back.bin"});
  // 1600 bytes in chunks of 800 make two chunks. The first is acknowledged and the last one
  // completes the file without an acknowledgement.
  EXPECT_EQ(CountOf(*peer, NetCmd::Download) - acks, 1);
  EXPECT_FALSE(std::filesystem::exists(folder.File("in-back.bin"))) << "read, then deleted";
}

// A chunk record as a client writes it.
Bytes Chunk(std::int32_t id, std::int64_t length, const std::string& name, const Bytes& part) {
  // Room for one record: the header fields, the name and the part together have to fit in 1024
  // bytes. The length argument is the claimed size of the whole file and may be larger than the
  // part, which is how the tests below leave a transfer unfinished.
  Net::System::Segment stream(Net::System::MakeSharedBytes(std::size_t{1024}), false);
  stream.Position = 0;
  Net::Share::FileChunk::Write(stream, id, length, name, part.data(),
                               static_cast<std::int32_t>(part.size()));
  // Position marks the end of what was written, so the unused rest of the buffer is not sent.
  return Bytes(stream.Buffer->begin(), stream.Buffer->begin() + stream.Position);
}

TEST_F(UdpServerTest, NamesThatAreNoFileNameAreRefusedAndPathsLoseTheirFolders) {
  Net::Test::TempFolder folder("udp-names");
  std::mutex namesLock;
  std::vector<std::string> names;
  server.OnDownloadFileHandle = [&](PlayerPtr, const std::string& name) {
    std::lock_guard lock(namesLock);
    names.push_back(name);
    return folder.File(name);
  };
  server.Start(0);
  auto peer = LoggedIn();
  const PlayerPtr player = PlayerOf(*peer);
  ASSERT_TRUE(player);
  // A new id for each chunk, so that no name is taken for the continuation of an earlier transfer.
  std::int32_t id = 1;
  // The explicit length 3 keeps the zero byte inside the string, where a plain literal would end
  // at a. The last name becomes a bare .. once its folder is dropped.
  for (const std::string& bad : {std::string(".."), std::string("."), std::string(""),
                                 std::string("a\0b", 3), std::string("up/..")}) {
    SCOPED_TRACE(bad);
    peer->SendRecord(NetCmd::SendFile, Chunk(id++, 10, bad, {1}), true);
  }
  // A path's last part is all that reaches the hook; a second chunk is due.
  peer->SendRecord(NetCmd::SendFile, Chunk(id, 10, "../../x\\y.txt", {1}), true);
  // The good name is sent last, so its acknowledgement is the signal to look at what the hook was
  // given.
  ASSERT_TRUE(Got(*peer, NetCmd::Download));
  EXPECT_EQ(CountOf(*peer, NetCmd::Download), 1) << "only the good name is acknowledged";
  std::lock_guard lock(namesLock);
  EXPECT_EQ(names, std::vector<std::string>{"y.txt"});
  // One byte of the claimed ten has arrived, so this transfer is still open while the refused ones
  // left nothing behind.
  EXPECT_EQ(player->ftpDic->IncomingCount(), 1u);
  EXPECT_TRUE(std::filesystem::exists(folder.File("y.txt")));
}

TEST_F(UdpServerTest, ARemovedPlayerDisposesItsTransfers) {
  Net::Test::TempFolder folder("udp-remove");
  server.OnDownloadFileHandle = [&](PlayerPtr, const std::string& name) {
    return folder.File(name);
  };
  server.Start(0);
  auto peer = LoggedIn();
  const PlayerPtr player = PlayerOf(*peer);
  ASSERT_TRUE(player);
  // Three chunks of 1000. No PeerFiles is attached here, so nobody acknowledges the first one and
  // the outgoing transfer stays open until the player is removed.
  folder.Write("out.bin", Content(3000));
  ASSERT_TRUE(server.SendFile(player, folder.File("out.bin"), 1000));
  // Two of ten bytes, which gives the server an incoming transfer that cannot finish.
  peer->SendRecord(NetCmd::SendFile, Chunk(7, 10, "half.bin", {1, 2}), true);
  ASSERT_TRUE(Got(*peer, NetCmd::Download));
  ASSERT_TRUE(WaitFor([&] { return player->ftpDic->IncomingCount() == 1; }));
  EXPECT_EQ(player->ftpDic->OutgoingCount(), 1u);

  // The local pointer keeps the player alive after its removal, so its transfer counts can still
  // be read.
  server.RemoveClient(player);
  EXPECT_EQ(player->ftpDic->IncomingCount(), 0u);
  EXPECT_EQ(player->ftpDic->OutgoingCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.File("half.bin"))) << "an unfinished file goes";
  // The file itself still exists, so the refusal is due to the removed player.
  EXPECT_FALSE(server.SendFile(player, folder.File("out.bin"), 1000));
}

}  // namespace
