// The bodies the sessions write, byte for byte, and an identity whose
// texts are far longer than a 255-byte buffer would hold.
#include "network/server/internal/SessionRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/stream/Segment.h"
#include "network/adapter/SerializeAdapter2.h"

namespace {

using Net::Server::detail::SessionRecords;
using Bytes = std::vector<std::uint8_t>;

TEST(SessionRecordsTest, WaitingLineAddressAndLanAnswerBytes) {
  EXPECT_EQ(*SessionRecords::QueueUp(1, 1), (Bytes{1, 1, 1, 1}));
  EXPECT_EQ(*SessionRecords::QueueUp(300, 0), (Bytes{2, 0x2C, 0x01, 0}));
  // 10.1.2.3: first octet lowest; then the port.
  EXPECT_EQ(*SessionRecords::Address(Net::Os::IpEndPoint::Parse("10.1.2.3", 40000)),
            (Bytes{4, 10, 1, 2, 3, 2, 0x40, 0x9C}));
  EXPECT_EQ(SessionRecords::BroadcastAnswer("1.2"), (Bytes{'1', 0, '.', 0, '2', 0}));
}

TEST(SessionRecordsTest, AnIdentityOfAnyLengthFitsAndCarriesTheAdapterAndToken) {
  Net::Adapter::SerializeAdapter2 adapter;
  adapter.IsEncrypt = true;
  adapter.Password = 123;
  SessionRecords::Token token{};
  for (std::size_t i = 0; i < token.size(); ++i) token[i] = static_cast<std::uint8_t>(200 + i);
  const std::string playerId(1000, 'p');
  const auto bytes = SessionRecords::Identity(77, playerId, &adapter, 3, token);
  Net::System::Segment in(bytes, false);
  in.Position = 0;
  EXPECT_EQ(in.ReadInt32(), 77);
  EXPECT_EQ(in.ReadString(), playerId);
  EXPECT_EQ(in.ReadString(), "Net.Adapter.SerializeAdapter2");
  EXPECT_EQ(in.ReadByte(), 1);
  EXPECT_EQ(in.ReadInt32(), 123);
  EXPECT_EQ(in.ReadInt32(), 3);
  EXPECT_EQ(in.ReadInt32(), 16);
  EXPECT_EQ(in.Read(16), Bytes(token.begin(), token.end()));
  EXPECT_EQ(in.Position, static_cast<std::int32_t>(bytes->size())) << "exactly its content";
}

}  // namespace
