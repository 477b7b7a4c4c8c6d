#include "platform/os/Epoll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/os/IoEvents.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/SocketException.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/UdpSocket.h"

#include "IoTestSupport.h"

namespace {

using namespace Net::Os;

// Waits (generously) for the set to report something; the events it gave.
std::vector<EpollEvent> WaitForEvents(Epoll& set) {
  EpollEvent events[8];
  const int n = set.Wait(events, 10'000);
  return {events, events + n};
}

TEST(EpollTest, ReportsTheTagOfTheSocketThatBecameReadyAndFollowsInterestChanges) {
  UdpSocket quiet, busy, sender;
  quiet.Bind(IpEndPoint::Loopback(0));
  busy.Bind(IpEndPoint::Loopback(0));
  Epoll set;
  set.Add(quiet.Fd(), IoEvents::Readable, 1);
  set.Add(busy.Fd(), IoEvents::Readable, 0xABCD'0000'0000'0002);
  EpollEvent events[8];
  EXPECT_EQ(set.Wait(events, 0), 0);
  EXPECT_EQ(set.Wait({}, 0), 0);

  const std::uint8_t byte = 7;
  sender.SendTo(&byte, 1, busy.LocalEndPoint());
  std::vector<EpollEvent> ready = WaitForEvents(set);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].UserData, 0xABCD'0000'0000'0002u);
  EXPECT_EQ(ready[0].Events, IoEvents::Readable);
  // Level-triggered: still ready until read.
  EXPECT_EQ(set.Wait(events, 0), 1);

  // Writable interest on the quiet socket is met at once; readable no more.
  set.Modify(quiet.Fd(), IoEvents::Writable, 3);
  set.Remove(busy.Fd());
  ready = WaitForEvents(set);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].UserData, 3u);
  EXPECT_EQ(ready[0].Events, IoEvents::Writable);

  set.Remove(quiet.Fd());
  set.Remove(quiet.Fd());  // not in the set: no failure
  EXPECT_EQ(set.Wait(events, 0), 0);
}

TEST(EpollTest, OneShotReportsOnceUntilRearmedAndAPeerCloseIsAHangup) {
  Net::Test::TcpPair pair;
  TcpSocket& client = pair.client;
  TcpSocket& server = pair.server;

  Epoll set;
  set.Add(server.Fd(), IoEvents::Readable | IoEvents::OneShot, 9);
  const std::uint8_t bytes[3] = {1, 2, 3};
  client.SendAll(bytes, 3);
  ASSERT_EQ(WaitForEvents(set).size(), 1u);
  EpollEvent events[8];
  EXPECT_EQ(set.Wait(events, 0), 0);  // disarmed though the bytes are unread

  client.Close();
  set.Modify(server.Fd(), IoEvents::Readable, 9);
  const std::vector<EpollEvent> ready = WaitForEvents(set);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_TRUE(ready[0].Events & IoEvents::Readable);
  EXPECT_TRUE(ready[0].Events & IoEvents::Hangup);
}

TEST(EpollTest, AddingAClosedDescriptorThrows) {
  Epoll set;
  EXPECT_THROW(set.Add(-1, IoEvents::Readable, 0), SocketException);
}

}  // namespace
