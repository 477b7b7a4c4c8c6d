// The TCP transport under concurrent clients: each socket is read by one
// receive thread at a time, also while its player moves between scenes
// (and so between receive threads), so every client's echoes come back
// whole and in the order of their queue.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/timing/ThreadManager.h"
#include "network/server/TcpServer.h"
#include "network/share/NetCmd.h"
#include "network/support/TcpTestClient.h"

namespace {

using Net::Share::NetCmd;
using Net::Test::TcpTestClient;
using Bytes = std::vector<std::uint8_t>;

class Server : public Net::Server::TcpServer<> {
 public:
  Server() { MaxThread = 4; }
  ~Server() override { Close(); }
};

TEST(TcpServerConcurrencyTest, EchoesStayInOrderWhilePlayersMoveBetweenReceiveThreads) {
  Net::System::ThreadManager::Stop();
  Server server;
  server.Start(0);
  std::vector<std::shared_ptr<Net::Server::DefaultScene>> scenes;
  for (int i = 0; i < 4; ++i) scenes.push_back(server.CreateScene("room" + std::to_string(i)));
  for (const auto& scene : scenes) ASSERT_NE(scene, nullptr);

  constexpr int kClients = 8;
  constexpr int kEchoes = 150;
  std::atomic<int> loggedIn{0};
  std::atomic<bool> done{false};
  std::vector<int> inOrder(kClients, 0);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      TcpTestClient client(server.Port);
      client.Send(TcpTestClient::Hello(0));
      client.SendRecord(NetCmd::OtherCmd, {});
      if (!client.WaitFor(
              [&](const auto&) { return client.Records(NetCmd::Identify).size() >= 2; }))
        return;
      ++loggedIn;
      for (int i = 0; i < kEchoes; ++i) {
        const auto n = static_cast<std::uint8_t>(i);
        client.SendRecord(i % 2 == 0 ? NetCmd::Local : NetCmd::LocalRT, {n, n, n});
        if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      client.WaitFor([&](const auto&) {
        return client.Records(NetCmd::Local).size() + client.Records(NetCmd::LocalRT).size() >=
               static_cast<std::size_t>(kEchoes);
      });
      // Each queue keeps its order; the two queues are flushed one after
      // the other, so Local and LocalRT may interleave differently.
      int next[2] = {0, 0};
      bool ordered = true;
      for (const auto& record : client.Records()) {
        if (record.cmd != NetCmd::Local && record.cmd != NetCmd::LocalRT) continue;
        const int kind = record.cmd == NetCmd::Local ? 0 : 1;
        const auto n = static_cast<std::uint8_t>(2 * next[kind] + kind);
        ordered = ordered && record.body == Bytes{n, n, n};
        ++next[kind];
      }
      if (ordered) inOrder[static_cast<std::size_t>(c)] = next[0] + next[1];
      if (client.BadFrames() != 0) inOrder[static_cast<std::size_t>(c)] = -1;
    });
  }
  // Moves every logged-in player from room to room while the echoes run.
  std::thread mover([&] {
    std::size_t turn = 0;
    while (!done) {
      for (const auto& player : server.Clients())
        server.SwitchScene(player, scenes[turn++ % scenes.size()]);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  for (auto& thread : clients) thread.join();
  done = true;
  mover.join();
  EXPECT_EQ(loggedIn, kClients);
  for (int c = 0; c < kClients; ++c)
    EXPECT_EQ(inOrder[static_cast<std::size_t>(c)], kEchoes) << "client " << c;
  server.Close();
}

}  // namespace
