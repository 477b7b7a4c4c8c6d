/*
 * Follows messages from the send calls through the player's queues and one flush to the datagrams
 * that arrive at a real loopback socket. The fixture binds the server's socket itself and flushes
 * on the test's thread, so there is no concurrency and a queue changes only when the test acts.
 * Some tests stop at the queue and look at the record's fields, while others flush and decode the
 * datagrams with the framing reader. The last test covers the progress helpers, which need neither
 * socket nor queue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "core/support/LogRecorder.h"
#include "network/share/NetCmd.h"
#include "network/share/RPCModel.h"
#include "network/share/RTProgress.h"
#include "network/share/RTState.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"
#include "platform/runtime/Object.h"

namespace {

using Net::Os::IpEndPoint;
using Net::Rt::Object;
using Net::Server::NetPlayer;
using Net::Share::MethodHash;
using Net::Share::NetCmd;
using Net::Share::RPCModel;
using Net::System::MakeSharedBytes;
using Net::Test::Drain;
using Net::Test::ReadPacket;
using Bytes = std::vector<std::uint8_t>;
using Pars = std::vector<Object>;
using PlayerPtr = std::shared_ptr<NetPlayer>;

// A server that is not started: its socket is bound by hand and every
// flush runs on the test's thread through SendDirect. A peer socket plays
// the player's end.
class SendPathTest : public ::testing::Test {
 protected:
  SendPathTest() {
    // Start would normally bring the socket and the encoder. As it is not called here, both must
    // be in place before the first flush.
    server.Server = std::make_unique<Net::Os::UdpSocket>();
    server.Server->Bind(IpEndPoint::Loopback(0));
    server.OnSerializeRPC = Net::Server::detail::DefaultSerializeRpc;
    peer.Bind(IpEndPoint::Loopback(0));
    // A flush sends all its datagrams before the test reads the first one, so they have to wait in
    // this buffer together.
    peer.SetReceiveBufferSize(1 << 20);
    player = server.AddLoggedIn(10001);
    // Replaces the made-up address of the login, so that flushed datagrams reach the peer socket.
    player->RemotePoint = peer.LocalEndPoint();
  }

  // The next datagram at the peer (loopback delivers it before SendTo
  // returns; the wait only bounds a failing run).
  Bytes Receive() {
    // Larger than any UDP payload, so a datagram is never cut short. An empty result means that
    // none arrived in time.
    Bytes buffer(65536);
    if (!peer.Poll(false, 10'000'000)) return {};
    IpEndPoint from;
    const int n = peer.ReceiveFrom(buffer.data(), static_cast<int>(buffer.size()), from);
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
  }
  // Flushes the player and returns the datagrams that left, in order.
  std::vector<Bytes> Flush() {
    // The counter then covers this flush alone and tells how many datagrams to read. With a count
    // of 0 nothing is read, so a flush that sends nothing returns at once and does not wait for
    // the timeout.
    server.sendAmount = 0;
    server.SendDirect(player);
    std::vector<Bytes> datagrams;
    for (int i = server.sendAmount.load(); i > 0; --i) datagrams.push_back(Receive());
    return datagrams;
  }

  Net::Test::TestServer server;
  Net::Os::UdpSocket peer;
  PlayerPtr player;
};

// Four kinds of message are queued before one flush: a plain body, an empty body, a call by name
// and a call by hash. They must come out of a single datagram in that order, under both head
// formats.
TEST_F(SendPathTest, AFlushWritesTheQueueAsOnePacketThatTheFramingReaderDecodes) {
  for (const bool md5 : {false, true}) {
    SCOPED_TRACE(md5 ? "MD5 head" : "CRC8 head");
    // Switched while the queue is empty, and the same flag is given to ReadPacket, because the two
    // heads differ in length and a reader with the wrong setting would misread the packet.
    server.MD5CRC(md5);
    server.sendCount = 0;
    server.Send(player, MakeSharedBytes(Bytes{1, 2, 3}));
    server.Send(player, NetCmd::Local, MakeSharedBytes(0));
    server.Send(player, std::string("Move"),
                Pars{Object(std::int32_t{7}), Object(std::string("x"))});
    server.Send(player, NetCmd::SafeCall, MethodHash(9), Pars{Object(1.5f)});
    const auto datagrams = Flush();
    ASSERT_EQ(datagrams.size(), 1u);
    // The byte counter includes the packet head, so it equals the size of the whole datagram.
    EXPECT_EQ(server.sendCount.load(), static_cast<std::int32_t>(datagrams[0].size()));
    const auto got = ReadPacket(datagrams[0], true, md5);
    ASSERT_EQ(got.size(), 4u);
    // No command was given, so a plain body falls back to OtherCmd. A call without a command falls
    // back to CallRpc in the same way.
    EXPECT_EQ(got[0].cmd, NetCmd::OtherCmd);
    EXPECT_FALSE(got[0].kernel);
    EXPECT_EQ(*got[0].Buffer(), (Bytes{1, 2, 3}));
    EXPECT_EQ(got[1].cmd, NetCmd::Local);
    // An empty body still makes a record of its own, and the records behind it stay readable.
    EXPECT_EQ(got[1].count, 0);
    EXPECT_EQ(got[2].cmd, NetCmd::CallRpc);
    EXPECT_TRUE(got[2].kernel);
    EXPECT_EQ(got[2].func, "Move");
    ASSERT_EQ(got[2].pars.size(), 2u);
    EXPECT_TRUE(got[2].pars[0] == Object(std::int32_t{7}));
    EXPECT_EQ(got[3].cmd, NetCmd::SafeCall);
    EXPECT_EQ(got[3].methodHash, 9);
    EXPECT_EQ(player->udpRPCModels.Count(), 0);
  }
}

TEST_F(SendPathTest, UnreliableBatchesSplitAtTheMtuAndPacketsHoldingOnlyTheHeadAreNeverSent) {
  struct Row {
    const char* what;
    std::vector<std::size_t> bodies;
    // Records per datagram that leaves.
    std::vector<std::size_t> expected;
    bool emptyEncoder = false;
  };
  // With the MTU of 1300, two bodies of 600 make 1200 and leave room for the heads. A third would
  // make 1800, so it opens the next packet and the record counts are 2 and 1.
  const Row rows[] = {
      {"two bodies fit one MTU, the third starts the next packet", {600, 600, 600}, {2, 1}},
      // The first body alone reaches the MTU: the packet before it would
      // hold only the head.
      {"a first body above the MTU", {2000, 10}, {1, 1}},
      // A call that encodes to nothing leaves no record: the packet holds
      // only its head.
      {"a call that encodes to nothing", {}, {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Set anew for each row, so the encoder that returns nothing does not carry over to another
    // row.
    server.OnSerializeRPC =
        row.emptyEncoder
            ? std::function<Bytes(const RPCModel&)>([](const RPCModel&) { return Bytes{}; })
            : Net::Server::detail::DefaultSerializeRpc;
    if (row.emptyEncoder) server.Send(player, std::string("Nothing"), Pars{});
    // Each body is filled with its own index, which lets the check below tell from the first byte
    // which body it is looking at.
    for (std::size_t i = 0; i < row.bodies.size(); ++i)
      server.Send(player, MakeSharedBytes(Bytes(row.bodies[i], static_cast<std::uint8_t>(i))));
    const auto datagrams = Flush();
    // For the call that encodes to nothing, zero datagrams are expected: a packet that holds only
    // its head must not be sent.
    ASSERT_EQ(datagrams.size(), row.expected.size());
    std::size_t next = 0;
    for (std::size_t d = 0; d < datagrams.size(); ++d) {
      const auto got = ReadPacket(datagrams[d]);
      ASSERT_EQ(got.size(), row.expected[d]);
      for (const RPCModel& model : got) {
        EXPECT_EQ(static_cast<std::size_t>(model.count), row.bodies[next]);
        EXPECT_EQ((*model.Buffer())[0], static_cast<std::uint8_t>(next));
        ++next;
      }
    }
    // Every queued body was seen once and in order, even across datagrams.
    EXPECT_EQ(next, row.bodies.size());
  }
}

// Size is checked at two points. Queueing refuses a body above 65,507 bytes, the largest UDP
// payload over IPv4, and the flush refuses a packet that grows beyond it through its heads. The
// two log different texts.
TEST_F(SendPathTest, SizeLimitsAndFullQueues) {
  Net::Test::LogRecorder logs;
  const std::string tag = "[" + player->ToString() + "]";
  // 65,507 bytes are queued, but with the record and packet heads the
  // packet exceeds what the socket takes.
  server.Send(player, MakeSharedBytes(65507));
  EXPECT_EQ(player->udpRPCModels.Count(), 1);
  EXPECT_TRUE(Flush().empty());
  EXPECT_EQ(logs.CountStartingWith(tag + " 数据太大! 请使用SendRT"), 1);
  server.Send(player, MakeSharedBytes(65508));
  // Also shows that the flush took the message it could not send off the queue, so it does not
  // block later ones.
  EXPECT_EQ(player->udpRPCModels.Count(), 0);
  EXPECT_EQ(logs.CountStartingWith(tag + "数据太大，请分块发送!"), 1);

  struct Row {
    std::size_t size;
    bool bigData;
  };
  // A body counts as big from 32,768 bytes on, one more than a signed 16-bit length can hold. Send
  // and Multicast must draw the line at the same size, on both queues.
  for (const Row row : {Row{32767, false}, Row{32768, true}, Row{40000, true}}) {
    SCOPED_TRACE(row.size);
    server.Send(player, MakeSharedBytes(row.size));
    server.Multicast({player}, true, MakeSharedBytes(row.size));
    EXPECT_EQ(Drain(player->udpRPCModels).at(0).bigData, row.bigData);
    EXPECT_EQ(Drain(player->tcpRPCModels).at(0).bigData, row.bigData);
  }

  server.LimitQueueCount = 2;
  server.Send(player, MakeSharedBytes(1));
  // One message of two allowed leaves room. After the second the answer turns false, while the
  // reliable queue is counted separately and still has room.
  EXPECT_TRUE(server.CheckSend(player));
  server.Send(player, std::string("F"), Pars{});
  EXPECT_FALSE(server.CheckSend(player));
  EXPECT_TRUE(server.CheckSendRT(player));
  server.Send(player, MethodHash(3), Pars{});
  EXPECT_EQ(player->udpRPCModels.Count(), 2);
  // One line for the refused third message, so asking through CheckSend logs nothing itself.
  EXPECT_EQ(logs.CountStartingWith(tag + "数据缓存列表超出限制!"), 1);
  server.SendRT(player, MakeSharedBytes(1));
  EXPECT_EQ(player->tcpRPCModels.Count(), 1);
}

// Each row runs one overload and states which queue and which record fields must result. A new
// send form needs its own row here.
TEST_F(SendPathTest, EverySendFormQueuesItsMessage) {
  // Shared by all the rows, so the test can also tell whether the queued record refers to this
  // buffer.
  const auto body = MakeSharedBytes(Bytes{4, 2});
  const Pars pars{Object(std::int32_t{1})};
  const std::vector<PlayerPtr> one{player};
  struct Row {
    const char* form;
    // The functions capture locals of this test by reference, so they may run only while it is
    // active.
    std::function<void()> send;
    bool reliable;
    std::uint8_t cmd;
    bool kernel;
    bool serialize;
    std::string func;
    std::uint16_t hash;
  };
  auto& s = server;
  auto& p = player;
  // Without a command, bodies go out as 12 and calls as 1. Calls normally keep their name or hash
  // with serialize set, which leaves the encoding for later. The multicast by name is different:
  // its record is already encoded, so the name is empty and serialize is false. The multicast by
  // hash keeps its hash like a single send.
  const Row rows[] = {
      {"Send(buffer)", [&] { s.Send(p, body); }, false, 12, false, false, "", 0},
      {"Send(cmd, buffer)", [&] { s.Send(p, NetCmd::Local, body); }, false, 3, false, false, "", 0},
      {"Send(reliable, buffer)", [&] { s.Send(p, true, body); }, true, 12, false, false, "", 0},
      {"Send(cmd, reliable, buffer)", [&] { s.Send(p, NetCmd::Local, true, body); }, true, 3, false,
       false, "", 0},
      {"Send(func)", [&] { s.Send(p, std::string("F"), pars); }, false, 1, true, true, "F", 0},
      {"Send(cmd, func)", [&] { s.Send(p, NetCmd::SafeCall, std::string("F"), pars); }, false, 2,
       true, true, "F", 0},
      {"Send(hash)", [&] { s.Send(p, MethodHash(5), pars); }, false, 1, true, true, "", 5},
      {"Send(cmd, hash)", [&] { s.Send(p, NetCmd::SafeCall, MethodHash(5), pars); }, false, 2, true,
       true, "", 5},
      {"Send(reliable, func)", [&] { s.Send(p, true, std::string("F"), pars); }, true, 1, true,
       true, "F", 0},
      {"Send(cmd, reliable, func)",
       [&] { s.Send(p, NetCmd::SafeCall, true, std::string("F"), pars); }, true, 2, true, true, "F",
       0},
      {"Send(cmd, buffer, kernel, serialize)", [&] { s.Send(p, NetCmd::Local, body, true, false); },
       false, 3, true, false, "", 0},
      {"SendRT(func)", [&] { s.SendRT(p, std::string("F"), pars); }, true, 1, true, true, "F", 0},
      {"SendRT(cmd, hash)", [&] { s.SendRT(p, NetCmd::SafeCall, MethodHash(5), pars); }, true, 2,
       true, true, "", 5},
      {"SendRT(buffer)", [&] { s.SendRT(p, body); }, true, 12, false, false, "", 0},
      {"Multicast(buffer)", [&] { s.Multicast(one, body); }, false, 12, false, false, "", 0},
      {"Multicast(cmd, buffer)", [&] { s.Multicast(one, NetCmd::Local, body); }, false, 3, false,
       false, "", 0},
      {"Multicast(reliable, buffer)", [&] { s.Multicast(one, true, body); }, true, 12, false, false,
       "", 0},
      {"Multicast(func)", [&] { s.Multicast(one, std::string("F"), pars); }, false, 1, true, false,
       "", 0},
      {"Multicast(reliable, hash)", [&] { s.Multicast(one, true, MethodHash(5), pars); }, true, 1,
       true, true, "", 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.form);
    row.send();
    auto& queue = row.reliable ? player->tcpRPCModels : player->udpRPCModels;
    // Checked before the drain, so a message that took the wrong queue is reported as such.
    EXPECT_EQ((row.reliable ? player->udpRPCModels : player->tcpRPCModels).Count(), 0);
    const auto got = Drain(queue);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cmd, row.cmd);
    EXPECT_EQ(got[0].kernel, row.kernel);
    EXPECT_EQ(got[0].serialize, row.serialize);
    EXPECT_EQ(got[0].func, row.func);
    EXPECT_EQ(got[0].methodHash, row.hash);
    if (!row.kernel) {
      // A plain body is queued as the caller's own buffer, so the caller must not change it after
      // sending.
      EXPECT_EQ(got[0].buffer, body);
    }
  }
}

// Encoding happens once inside the Multicast call, and both players' records then carry the
// finished body with serialize off. If it were left to the flush, the cost would grow with the
// number of players.
TEST_F(SendPathTest, AMulticastCallIsEncodedOnceIntoTheBodyEveryPlayerGets) {
  auto second = server.AddLoggedIn(10002);
  int encoded = 0;
  server.OnSerializeRPC = [&encoded](const RPCModel& model) {
    ++encoded;
    return Net::Server::detail::DefaultSerializeRpc(model);
  };
  server.Multicast({player, second}, true, NetCmd::SafeCall, "Hit", Pars{Object(std::int32_t{3})});
  // Nothing has been flushed yet, so this one encoding was done while queueing.
  EXPECT_EQ(encoded, 1);
  for (const PlayerPtr& p : {player, second}) {
    const auto got = Drain(p->tcpRPCModels);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cmd, NetCmd::SafeCall);
    EXPECT_TRUE(got[0].kernel);
    EXPECT_FALSE(got[0].serialize);
    // The body is a whole call record as the client decodes it.
    const auto call = Net::Server::detail::DefaultDeserializeRpc(got[0].buffer, 0, got[0].count);
    EXPECT_EQ(call.name, "Hit");
  }
}

}  // namespace

namespace {

// The handlers run within the call, so the vectors can be checked straight after it. 5 of 10 gives
// 50.
TEST(SendProgressTest, ProgressHelpersReportThePercentageAsSending) {
  Net::Test::TestServer server;
  auto player = std::make_shared<NetPlayer>();
  std::vector<float> revd, sent;
  server.OnRevdRTProgressHandle.Add([&](PlayerPtr p, const Net::Share::RTProgress& progress) {
    EXPECT_EQ(p, player);
    EXPECT_EQ(progress.state, Net::Share::RTState::Sending);
    EXPECT_TRUE(progress.name.empty());
    revd.push_back(progress.progress);
  });
  server.OnSendRTProgressHandle.Add([&](PlayerPtr, const Net::Share::RTProgress& progress) {
    sent.push_back(progress.progress);
  });
  server.InvokeRevdRTProgress(player, 5, 10);
  // Both values are beyond the range of a signed 32-bit integer, so a narrower type on the way
  // would give something other than 100.
  server.InvokeSendRTProgress(player, 3'000'000'000, 3'000'000'000);
  EXPECT_EQ(revd, std::vector<float>{50});
  EXPECT_EQ(sent, std::vector<float>{100});
}

}  // namespace
