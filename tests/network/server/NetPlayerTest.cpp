/*
 * Exercises NetPlayer without starting a server: the search for reference fields in a described
 * type, the teardown of a player, and its text and address forms. The small structures wrap one
 * another so that the single reference sits at a known depth, and their NET_TYPE descriptions
 * supply the fields that the search walks. The teardown and address checks build a player directly
 * and read its state back.
 */
#include "network/server/NetPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/share/RPCModel.h"
#include "platform/os/IpEndPoint.h"
#include "platform/runtime/TypeBuilder.h"

namespace PlayerCheckTest {

// Described as a class and held through a shared_ptr, this is the reference that the search has to
// find at the bottom of the chain.
class Ref {
 public:
  virtual ~Ref() = default;
};
struct Plain {
  std::int32_t x = 0;
  std::string text;
};
struct Holds {
  std::shared_ptr<Ref> ref;
};
// Every wrapper from here to L5 adds one structure field above the reference. From L2 the path is
// l, h, then ref; from L4 it is l, l, l, h, then ref.
struct L1 {
  Holds h;
};
struct L2 {
  L1 l;
};
struct L3 {
  L2 l;
};
struct L4 {
  L3 l;
};
struct L5 {
  L4 l;
};

}  // namespace PlayerCheckTest

NET_TYPE(PlayerCheckTest::Ref, "PlayerCheckTest.Ref") { b.Class(); }
// The text field is a std::string and still has to count as a simple value, since the table
// expects false for this type.
NET_TYPE(PlayerCheckTest::Plain, "PlayerCheckTest.Plain") {
  b.Field("x", &PlayerCheckTest::Plain::x).Field("text", &PlayerCheckTest::Plain::text);
}
NET_TYPE(PlayerCheckTest::Holds, "PlayerCheckTest.Holds") {
  b.Field("ref", &PlayerCheckTest::Holds::ref);
}
NET_TYPE(PlayerCheckTest::L1, "PlayerCheckTest.L1") { b.Field("h", &PlayerCheckTest::L1::h); }
NET_TYPE(PlayerCheckTest::L2, "PlayerCheckTest.L2") { b.Field("l", &PlayerCheckTest::L2::l); }
NET_TYPE(PlayerCheckTest::L3, "PlayerCheckTest.L3") { b.Field("l", &PlayerCheckTest::L3::l); }
NET_TYPE(PlayerCheckTest::L4, "PlayerCheckTest.L4") { b.Field("l", &PlayerCheckTest::L4::l); }
NET_TYPE(PlayerCheckTest::L5, "PlayerCheckTest.L5") { b.Field("l", &PlayerCheckTest::L5::l); }

namespace {

using Net::Rt::TypeOf;
using Net::Server::NetPlayer;

TEST(NetPlayerTest, CheckIsClassFindsReferenceFieldsWithinItsLayerBudget) {
  struct Row {
    const char* name;
    const Net::Rt::Type* type;
    bool expected;
  };
  const Row rows[] = {
      {"simple fields only", TypeOf<PlayerCheckTest::Plain>(), false},
      {"a reference field", TypeOf<PlayerCheckTest::Holds>(), true},
      {"found through structures", TypeOf<PlayerCheckTest::L2>(), true},
      // Root field, then three more structure fields: the budget's end.
      {"four structure fields deep", TypeOf<PlayerCheckTest::L4>(), true},
      {"five structure fields deep is not searched", TypeOf<PlayerCheckTest::L5>(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The counter starts at zero for every row, so depth used up by one type cannot shorten the
    // search of the next.
    std::int32_t layer = 0;
    EXPECT_EQ(Net::Server::NetPlayer::CheckIsClass(row.type, layer, true), row.expected);
  }
}

TEST(NetPlayerTest, DisposeRunsOnceAndEmptiesTheQueuesInPlace) {
  auto player = std::make_shared<NetPlayer>();
  // Both queues, Login and heart get non-default values first, so the checks after Dispose show a
  // real reset and not an untouched default.
  player->tcpRPCModels.Enqueue(Net::Share::RPCModel(1, Net::System::MakeSharedBytes(4)));
  player->udpRPCModels.Enqueue(Net::Share::RPCModel(1, Net::System::MakeSharedBytes(4)));
  player->Login = true;
  player->heart = 3;
  player->Dispose();
  EXPECT_TRUE(player->IsDispose());
  EXPECT_EQ(player->tcpRPCModels.Count(), 0);
  EXPECT_EQ(player->udpRPCModels.Count(), 0);
  EXPECT_TRUE(player->CloseSend);
  EXPECT_TRUE(player->CloseReceive);
  EXPECT_FALSE(player->Login);
  EXPECT_EQ(player->heart, 0);
  // Login serves as a probe: the first Dispose cleared it, so a second one that ran its body again
  // would clear it once more.
  player->Login = true;
  player->Dispose();
  EXPECT_TRUE(player->Login) << "the second Dispose does nothing";
}

TEST(NetPlayerTest, TextFormAndAddressBytes) {
  // The two bytes of port 0x1234 differ, so a swapped byte order would show up as 0x34 before
  // 0x12.
  NetPlayer player(Net::Os::IpEndPoint::Parse("127.0.0.1", 0x1234));
  player.PlayerID = "hero";
  player.UserID = 10001;
  EXPECT_EQ(player.ToString(), "玩家ID:hero 用户ID:10001 场景ID: 登录:False");
  const auto bytes = player.RemoteAddressBuffer();
  // This must stop the test on a mismatch, because the lines below index into the buffer.
  ASSERT_EQ(bytes.size(), 16u);
  // sockaddr_in: family, port in network order, then the address.
  EXPECT_EQ(bytes[2], 0x12);
  EXPECT_EQ(bytes[3], 0x34);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 8)),
            (std::vector<std::uint8_t>{127, 0, 0, 1}));
  EXPECT_EQ(player.RemoteAddressBuffer(), bytes);
  // A player that has not entered a scene has hash 0; one that has left a scene has -1, as the
  // scene tests check.
  EXPECT_EQ(player.SceneHash(), 0);
}

}  // namespace
