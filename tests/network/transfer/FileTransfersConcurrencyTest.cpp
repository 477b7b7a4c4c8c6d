// Two engines whose received records are handled on a receiving thread per
// side while other threads start transfers both ways: the maps are reached
// from the callers' threads and the receiving threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "network/share/NetCmd.h"
#include "network/transfer/FileTransfers.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace {

using Net::Transfer::FileTransferOptions;
using Net::Transfer::FileTransfers;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

std::string Content(int file) {
  std::string out(4500 + file * 37, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>((i * 13 + file) % 251);
  return out;
}

struct Side {
  explicit Side(FileTransferOptions options) : engine(std::move(options)) {}

  FileTransfers engine;
  std::mutex lock;
  std::deque<std::pair<std::uint8_t, Bytes>> inbox;
  std::map<std::string, std::string> received;  // name to content
  std::jthread receiver;

  void Push(std::uint8_t cmd, Bytes body) {
    std::lock_guard guard(lock);
    inbox.emplace_back(cmd, std::move(body));
  }
  void Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
      std::pair<std::uint8_t, Bytes> next;
      {
        std::lock_guard guard(lock);
        if (inbox.empty()) {
          next.first = 0;
        } else {
          next = std::move(inbox.front());
          inbox.pop_front();
        }
      }
      if (next.first == 0) {
        std::this_thread::yield();
        continue;
      }
      const auto count = static_cast<std::int32_t>(next.second.size());
      const auto bytes = Net::System::MakeSharedBytes(std::move(next.second));
      if (next.first == Net::Share::NetCmd::SendFile)
        engine.ReceiveChunk(bytes, 0, count);
      else
        engine.ReceiveAck(bytes, 0, count);
    }
  }
  std::size_t ReceivedCount() {
    std::lock_guard guard(lock);
    return received.size();
  }
};

TEST(FileTransfersConcurrencyTest, TransfersBothWaysFromManyThreadsArriveWhole) {
  Net::Test::TempFolder temp("file-transfers");
  constexpr int kFilesPerThread = 4;
  constexpr int kThreadsPerSide = 2;
  const auto options = [&](const char* folder) {
    FileTransferOptions out;
    out.DownloadFolder = (temp.Path() / folder / "").string();
    return out;
  };
  Side a(options("a"));
  Side b(options("b"));
  for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    from->engine.Send = [to](std::uint8_t cmd, Bytes body) { to->Push(cmd, std::move(body)); };
    to->engine.OnReceiveFileHandle = [to](const Net::Share::FileData& data) {
      std::string content(static_cast<std::size_t>(data.fileStream->Length()), '\0');
      data.fileStream->Read({reinterpret_cast<std::uint8_t*>(content.data()), content.size()});
      std::lock_guard guard(to->lock);
      to->received.emplace(data.fileName, std::move(content));
      return true;
    };
  }
  const int total = kFilesPerThread * kThreadsPerSide;
  for (int file = 0; file < 2 * total; ++file)
    temp.Write("out/f" + std::to_string(file), Content(file));
  a.receiver = std::jthread([&a](std::stop_token stop) { a.Run(stop); });
  b.receiver = std::jthread([&b](std::stop_token stop) { b.Run(stop); });

  std::atomic<int> refused{0};
  {
    std::vector<std::jthread> senders;
    for (int t = 0; t < 2 * kThreadsPerSide; ++t)
      senders.emplace_back([&, t] {
        Side& side = t % 2 == 0 ? a : b;
        for (int i = 0; i < kFilesPerThread; ++i) {
          const int file = t * kFilesPerThread + i;
          if (!side.engine.SendFile(temp.File("out/f" + std::to_string(file)), 1000)) ++refused;
        }
      });
  }
  EXPECT_EQ(refused.load(), 0);
  EXPECT_TRUE(
      Net::Test::WaitUntil([&] { return a.ReceivedCount() == total && b.ReceivedCount() == total; },
                           [] { std::this_thread::yield(); }));
  a.receiver.request_stop();
  b.receiver.request_stop();
  a.receiver.join();
  b.receiver.join();

  for (Side* side : {&a, &b}) {
    for (const auto& [name, content] : side->received)
      EXPECT_TRUE(content == Content(std::stoi(name.substr(1)))) << name;
    EXPECT_EQ(side->engine.OutgoingCount(), 0u);
    EXPECT_EQ(side->engine.IncomingCount(), 0u);
  }
  EXPECT_TRUE(fs::is_empty(temp.Path() / "a"));
  EXPECT_TRUE(fs::is_empty(temp.Path() / "b"));
}

}  // namespace
