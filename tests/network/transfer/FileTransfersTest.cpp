// Two engines wired back to back: what one sends is queued and handed to the
// other's receive calls when the test pumps, as a reliable channel would.
#include "network/transfer/FileTransfers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/stream/BufferPool.h"
#include "core/support/LogRecorder.h"
#include "network/share/FileChunk.h"
#include "network/share/NetCmd.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ManualClock.h"
#include "support/TempFolder.h"

namespace {

using Net::Share::FileChunk;
using Net::Share::FileData;
using Net::Share::RTProgress;
using Net::Share::RTState;
using Net::Transfer::FileTransferOptions;
using Net::Transfer::FileTransfers;
using Net::Transfer::FileTransferShared;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

const std::string kMissingFile =
    "文件不存在! 或者文件路径字符串编码错误! 提示:可以使用Notepad++查看, 编码是ANSI,不是UTF8";

std::string Pattern(std::size_t size, int seed = 0) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + 3 + seed) % 251);
  return out;
}

std::string ReadAll(Net::Os::FileStream& stream) {
  std::string out(static_cast<std::size_t>(stream.Length()), '\0');
  std::span<std::uint8_t> span(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
  out.resize(stream.Read(span));
  return out;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

FileTransferOptions Options(const fs::path& folder) {
  FileTransferOptions options;
  options.DownloadFolder = (folder / "").string();
  return options;
}

// One side of the link: its engine and the records waiting for it.
struct Side {
  explicit Side(FileTransferOptions options) : engine(std::move(options)) {}
  FileTransfers engine;
  std::deque<std::pair<std::uint8_t, Bytes>> inbox;
  // Chunks delivered to this side, decoded.
  std::vector<FileChunk> chunks;
  int acks = 0;
};

class Link {
 public:
  Link(FileTransferOptions a, FileTransferOptions b)
      : A(std::make_unique<Side>(std::move(a))), B(std::make_unique<Side>(std::move(b))) {
    Wire(*A, *B);
    Wire(*B, *A);
  }

  // Delivers one queued record (A's first); false when none waits.
  bool Step() {
    for (Side* side : {A.get(), B.get()}) {
      if (side->inbox.empty()) continue;
      auto [cmd, body] = std::move(side->inbox.front());
      side->inbox.pop_front();
      const auto count = static_cast<std::int32_t>(body.size());
      const auto bytes = Net::System::MakeSharedBytes(std::move(body));
      if (cmd == Net::Share::NetCmd::SendFile) {
        side->chunks.push_back(FileChunk::Read(bytes, 0, count));
        side->engine.ReceiveChunk(bytes, 0, count);
      } else {
        EXPECT_EQ(cmd, Net::Share::NetCmd::Download);
        ++side->acks;
        side->engine.ReceiveAck(bytes, 0, count);
      }
      return true;
    }
    return false;
  }
  void Pump() {
    for (int i = 0; i < 100000 && Step(); ++i) {
    }
  }

  std::unique_ptr<Side> A, B;

 private:
  static void Wire(Side& from, Side& to) {
    from.engine.Send = [&to](std::uint8_t cmd, Bytes body) {
      to.inbox.emplace_back(cmd, std::move(body));
    };
  }
};

std::vector<std::size_t> ChunkSizes(const Side& side) {
  std::vector<std::size_t> sizes;
  for (const FileChunk& c : side.chunks) sizes.push_back(c.chunk.size());
  return sizes;
}

Bytes ChunkBody(std::int32_t id, std::int64_t length, std::string_view name, std::size_t size) {
  const auto segment = Net::System::BufferPool::Take(static_cast<std::int32_t>(size + 1024));
  const std::string data = Pattern(size);
  FileChunk::Write(*segment, id, length, name, reinterpret_cast<const std::uint8_t*>(data.data()),
                   static_cast<std::int32_t>(size));
  Bytes out(segment->Buffer->begin(), segment->Buffer->begin() + segment->Position);
  Net::System::BufferPool::Push(segment);
  return out;
}

void Deliver(FileTransfers& engine, const Bytes& body) {
  engine.ReceiveChunk(Net::System::MakeSharedBytes(body), 0,
                      static_cast<std::int32_t>(body.size()));
}

TEST(FileTransfersTest, FilesTravelBothWaysInExactChunks) {
  struct Row {
    std::size_t size;
    std::vector<std::size_t> chunks;
  };
  const Row rows[] = {
      {50000, {50000}},
      {50001, {50000, 1}},  // the second only after the receiver's ack
      {100000, {50000, 50000}},
      {0, {0}},
  };
  Net::Test::TempFolder temp("file-transfers");
  for (const bool fromA : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(row.size) + (fromA ? " A to B" : " B to A"));
      Link link(Options(temp.Path() / "a"), Options(temp.Path() / "b"));
      Side& sender = fromA ? *link.A : *link.B;
      Side& receiver = fromA ? *link.B : *link.A;
      const std::string content = Pattern(row.size, static_cast<int>(row.size));
      const fs::path source = temp.Write("out/file.bin", content);
      std::vector<std::string> received;
      std::vector<RTProgress> sent, revd;
      receiver.engine.OnReceiveFileHandle = [&](const FileData& data) {
        received.push_back(ReadAll(*data.fileStream));
        EXPECT_EQ(data.fileName, "file.bin");
        return true;
      };
      sender.engine.OnSendFileProgress = [&](const RTProgress& p) { sent.push_back(p); };
      receiver.engine.OnRevdFileProgress = [&](const RTProgress& p) { revd.push_back(p); };

      ASSERT_TRUE(sender.engine.SendFile(source.string(), 50000));
      ASSERT_EQ(receiver.inbox.size(), 1u);  // one chunk in flight
      link.Pump();

      EXPECT_EQ(ChunkSizes(receiver), row.chunks);
      EXPECT_EQ(sender.acks, static_cast<int>(row.chunks.size()) - 1);
      ASSERT_EQ(received.size(), 1u);
      EXPECT_TRUE(received[0] == content);
      const auto completes = [](const std::vector<RTProgress>& events) {
        return std::count_if(events.begin(), events.end(),
                             [](const RTProgress& p) { return p.state == RTState::Complete; });
      };
      EXPECT_EQ(completes(sent), 1);
      EXPECT_EQ(completes(revd), 1);
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.back().state, RTState::Complete);
      EXPECT_EQ(sent.back().progress, 100.0f);
      ASSERT_FALSE(revd.empty());
      EXPECT_EQ(revd.back().state, RTState::Complete);
      EXPECT_EQ(revd.back().name, "file.bin");
      // Handled with the hook's true: the received file is gone.
      EXPECT_TRUE(FilesIn(temp.Path() / (fromA ? "b" : "a")).empty());
      EXPECT_EQ(sender.engine.OutgoingCount(), 0u);
      EXPECT_EQ(receiver.engine.IncomingCount(), 0u);
    }
  }
}

TEST(FileTransfersTest, SameNameFilesAtOnceLandUnderOneAndTwo) {
  Net::Test::TempFolder temp("file-transfers");
  Link link(Options(temp.Path() / "a"), Options(temp.Path() / "b"));
  const fs::path first = temp.Write("x/save.dat", Pattern(70000, 1));
  const fs::path second = temp.Write("y/save.dat", Pattern(30000, 2));
  std::vector<std::string> kept;
  link.B->engine.OnReceiveFileHandle = [&](const FileData& data) {
    kept.push_back(ReadAll(*data.fileStream));
    return false;  // keeps the file
  };
  ASSERT_TRUE(link.A->engine.SendFile(first.string(), 50000));
  ASSERT_TRUE(link.A->engine.SendFile(second.string(), 50000));
  link.Pump();

  const fs::path folder = temp.Path() / "b";
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"save.dat1.temp", "save.dat2.temp"}));
  EXPECT_TRUE(temp.Read("b/save.dat1.temp") == Pattern(70000, 1));
  EXPECT_TRUE(temp.Read("b/save.dat2.temp") == Pattern(30000, 2));
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_NE(link.B->chunks[0].id, link.B->chunks[1].id);

  // Without a receive hook a completed file is deleted; 3 is the next free n.
  link.B->engine.OnReceiveFileHandle = nullptr;
  std::vector<RTProgress> revd;
  link.B->engine.OnRevdFileProgress = [&](const RTProgress& p) { revd.push_back(p); };
  ASSERT_TRUE(link.A->engine.SendFile(second.string(), 50000));
  link.Pump();
  ASSERT_FALSE(revd.empty());
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"save.dat1.temp", "save.dat2.temp"}));
}

TEST(FileTransfersTest, ClientPostsEventsServerRaisesThemAtOnceAndKeepsTheStream) {
  Net::Test::TempFolder temp("file-transfers");
  std::vector<FileTransferOptions::Action> posted;
  FileTransferOptions client = Options(temp.Path() / "client");
  client.Post = [&](FileTransferOptions::Action action) { posted.push_back(std::move(action)); };
  FileTransferOptions server = Options(temp.Path() / "server");
  server.ErrorPrefix = [] { return std::string("[p1]"); };
  server.ReceivedIdFromSender = false;
  server.KeepStreamWhenKept = true;
  Link link(std::move(client), std::move(server));

  std::vector<std::string> order;
  FileData atServer, atClient;
  link.B->engine.OnRevdFileProgress = [&](const RTProgress& p) {
    if (p.state == RTState::Complete) order.push_back("server progress");
  };
  link.B->engine.OnReceiveFileHandle = [&](const FileData& data) {
    order.push_back("server file");
    atServer = data;
    return false;
  };
  link.A->engine.OnSendFileProgress = [&](const RTProgress& p) {
    if (p.state == RTState::Complete) order.push_back("client sent");
  };
  link.A->engine.OnRevdFileProgress = [&](const RTProgress& p) {
    if (p.state == RTState::Complete) order.push_back("client progress");
  };
  link.A->engine.OnReceiveFileHandle = [&](const FileData& data) {
    order.push_back("client file");
    atClient = data;
    return false;
  };
  const fs::path file = temp.Write("f.txt", Pattern(120));
  ASSERT_TRUE(link.A->engine.SendFile(file.string(), 50));
  link.Pump();
  EXPECT_EQ(order, (std::vector<std::string>{"server progress", "server file"}));
  EXPECT_EQ(atServer.ID, 0);
  ASSERT_TRUE(atServer.fileStream);
  EXPECT_TRUE(atServer.fileStream->IsOpen());
  EXPECT_EQ(atServer.Length, 120);
  // The client's send progress waits on its queue.
  EXPECT_FALSE(posted.empty());

  ASSERT_TRUE(link.B->engine.SendFile(file.string(), 50));
  link.Pump();
  EXPECT_EQ(order.size(), 2u);  // nothing reached the client's code yet
  for (auto& action : posted) action();
  EXPECT_EQ(order, (std::vector<std::string>{"server progress", "server file", "client sent",
                                             "client progress", "client file"}));
  EXPECT_EQ(atClient.ID, link.A->chunks.back().id);
  EXPECT_NE(atClient.ID, 0);
  ASSERT_TRUE(atClient.fileStream);
  EXPECT_FALSE(atClient.fileStream->IsOpen());
  EXPECT_TRUE(temp.Read("client/f.txt1.temp") == Pattern(120));
}

TEST(FileTransfersTest, SendFileRefusesWhatItCannotSend) {
  Net::Test::TempFolder temp("file-transfers");
  Net::Test::LogRecorder log;
  FileTransferOptions options = Options(temp.Path() / "d");
  options.ErrorPrefix = [] { return std::string("[p1]"); };
  FileTransfers engine(std::move(options));
  int sends = 0;
  engine.Send = [&](std::uint8_t, Bytes) { ++sends; };
  const fs::path file = temp.Write("f.txt", "abc");
  struct Row {
    const char* why;
    std::string path;
    std::int32_t bufferSize;
    std::string error;
  };
  const Row rows[] = {
      {"missing folder", temp.File("none/f.txt"), 10, "[p1]" + kMissingFile},
      {"missing file in a folder that exists", temp.File("g.txt"), 10, "[p1]" + kMissingFile},
      {"a folder", temp.Path().string(), 10, "[p1]" + kMissingFile},
      {"chunk size 0", file.string(), 0,
       "[p1]分块大小必须大于0! 文件:" + file.string() + " 分块大小:0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const auto before = log.Texts().size();
    EXPECT_FALSE(engine.SendFile(row.path, row.bufferSize));
    const auto texts = log.Texts();
    ASSERT_EQ(texts.size(), before + 1);
    EXPECT_EQ(texts.back(), row.error);
  }
  EXPECT_EQ(sends, 0);
  EXPECT_EQ(engine.OutgoingCount(), 0u);
}

TEST(FileTransfersTest, HostileChunksAreRefusedAndLeaveNoFileBehind) {
  struct Row {
    const char* why;
    std::vector<Bytes> chunks;
    int acks;
    std::vector<std::string> files;  // in the download folder afterwards
  };
  const std::int64_t cap = 1000;
  const Row rows[] = {
      {"folders are cut from the name",
       {ChunkBody(1, 20, "../../evil.txt", 10)},
       1,
       {"evil.txt1.temp"}},
      {"backslash folders too", {ChunkBody(1, 20, "..\\..\\evil.dll", 10)}, 1, {"evil.dll1.temp"}},
      {"empty name", {ChunkBody(1, 20, "", 10)}, 0, {}},
      {"dot", {ChunkBody(1, 20, ".", 10)}, 0, {}},
      {"dot dot after a folder", {ChunkBody(1, 20, "a/..", 10)}, 0, {}},
      {"NUL in the name", {ChunkBody(1, 20, std::string_view("a\0.txt", 6), 10)}, 0, {}},
      {"negative length", {ChunkBody(1, -1, "a.txt", 0)}, 0, {}},
      {"length above the cap", {ChunkBody(1, cap + 1, "a.txt", 10)}, 0, {}},
      {"length at the cap", {ChunkBody(1, cap, "a.txt", 10)}, 1, {"a.txt1.temp"}},
      {"first chunk past the length", {ChunkBody(1, 5, "a.txt", 10)}, 0, {}},
      {"later chunk past the length",
       {ChunkBody(1, 15, "a.txt", 10), ChunkBody(1, 15, "a.txt", 10)},
       1,
       {}},
      {"malformed record", {Bytes{1, 5, 1, 9, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F, 1}}, 0, {}},
      {"empty record", {Bytes{}}, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    Net::Test::TempFolder temp("file-transfers");
    Net::Test::LogRecorder log;
    FileTransferOptions options = Options(temp.Path() / "d");
    options.MaxFileLength = cap;
    FileTransfers engine(std::move(options));
    int acks = 0;
    engine.Send = [&](std::uint8_t, Bytes) { ++acks; };
    for (const Bytes& chunk : row.chunks) Deliver(engine, chunk);
    EXPECT_EQ(acks, row.acks);
    EXPECT_EQ(FilesIn(temp.Path() / "d"), row.files);
    // Every refusal is logged; accepted chunks log nothing.
    EXPECT_EQ(log.Texts().empty(), row.acks == static_cast<int>(row.chunks.size()));
    engine.Dispose();
    EXPECT_TRUE(FilesIn(temp.Path() / "d").empty());
  }
}

TEST(FileTransfersTest, NamesNeverReachFilesThatStandInTheWay) {
  Net::Test::TempFolder temp("file-transfers");
  const fs::path folder = temp.Path() / "d";
  fs::create_directories(folder);
  const fs::path victim = temp.Write("victim.txt", "keep");
  fs::create_symlink(victim, folder / "save1.temp");
  fs::create_directory(folder / "save2.temp");
  FileTransfers engine(Options(folder));
  engine.OnReceiveFileHandle = [](const FileData&) { return false; };
  Deliver(engine, ChunkBody(1, 10, "save", 10));
  EXPECT_EQ(temp.Read("victim.txt"), "keep");
  EXPECT_TRUE(temp.Read("d/save3.temp") == Pattern(10));

  // A download hook's path is opened without following a link either.
  Net::Test::LogRecorder log;
  engine.OnDownloadFileHandle = [&](const std::string&) {
    return (folder / "save1.temp").string();
  };
  Deliver(engine, ChunkBody(2, 10, "other", 10));
  EXPECT_EQ(temp.Read("victim.txt"), "keep");
  EXPECT_EQ(log.Texts().size(), 1u);

  // A hook path whose folder is missing drops the chunk with the error text.
  engine.OnDownloadFileHandle = [&](const std::string&) { return temp.File("none/x"); };
  int acks = 0;
  engine.Send = [&](std::uint8_t, Bytes) { ++acks; };
  Deliver(engine, ChunkBody(3, 20, "other", 10));
  EXPECT_EQ(acks, 0);
  EXPECT_EQ(log.Texts().back(), kMissingFile);
  EXPECT_EQ(engine.IncomingCount(), 0u);

  // An empty path from the hook leaves the choice to the download folder.
  engine.OnDownloadFileHandle = [&](const std::string&) { return std::string(); };
  Deliver(engine, ChunkBody(4, 10, "save", 10));
  EXPECT_TRUE(temp.Read("d/save4.temp") == Pattern(10));
}

TEST(FileTransfersTest, SeventeenthOpenIncomingTransferIsRefused) {
  Net::Test::TempFolder temp("file-transfers");
  Net::Test::LogRecorder log;
  FileTransfers engine(Options(temp.Path() / "d"));
  int acks = 0;
  engine.Send = [&](std::uint8_t, Bytes) { ++acks; };
  for (int id = 1; id <= 17; ++id) Deliver(engine, ChunkBody(id, 20, "f" + std::to_string(id), 10));
  EXPECT_EQ(acks, 16);
  EXPECT_EQ(engine.IncomingCount(), 16u);
  EXPECT_EQ(FilesIn(temp.Path() / "d").size(), 16u);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"拒绝接收文件f17: 同时接收的文件过多!"});

  // Finishing one makes room again.
  Deliver(engine, ChunkBody(1, 20, "f1", 10));
  Deliver(engine, ChunkBody(17, 20, "f17", 10));
  EXPECT_EQ(engine.IncomingCount(), 16u);
  EXPECT_EQ(acks, 17);
}

TEST(FileTransfersTest, DisposeClosesTransfersAndDeletesUnfinishedFiles) {
  Net::Test::TempFolder temp("file-transfers");
  Link link(Options(temp.Path() / "a"), Options(temp.Path() / "b"));
  const fs::path file = temp.Write("big.bin", Pattern(300));
  ASSERT_TRUE(link.A->engine.SendFile(file.string(), 100));
  ASSERT_TRUE(link.Step());  // first chunk reaches B, its ack waits for A
  EXPECT_EQ(FilesIn(temp.Path() / "b"), std::vector<std::string>{"big.bin1.temp"});
  EXPECT_EQ(link.A->engine.OutgoingCount(), 1u);

  link.A->engine.Dispose();
  link.B->engine.Dispose();
  EXPECT_EQ(link.A->engine.OutgoingCount(), 0u);
  EXPECT_TRUE(FilesIn(temp.Path() / "b").empty());
  link.Pump();  // the late ack is ignored: no chunk follows
  EXPECT_EQ(link.B->chunks.size(), 1u);
  Deliver(link.B->engine, ChunkBody(9, 20, "late", 10));
  EXPECT_FALSE(fs::exists(temp.Path() / "b" / "late1.temp"));
  EXPECT_FALSE(link.A->engine.SendFile(file.string(), 100));
}

TEST(FileTransfersTest, ProgressComesAtMostOncePerSecondPerDirectionPlusComplete) {
  auto clock = std::make_shared<Net::Rt::ManualClock>(5000);
  Net::Rt::ScopedClock scoped(clock);
  Net::Test::TempFolder temp("file-transfers");
  // Two receivers sharing their gates, as a server's players do.
  auto shared = std::make_shared<FileTransferShared>();
  FileTransferOptions b = Options(temp.Path() / "b");
  b.Shared = shared;
  Link link(Options(temp.Path() / "a"), b);
  FileTransferOptions c = Options(temp.Path() / "c");
  c.Shared = shared;
  FileTransfers other(std::move(c));

  std::vector<std::pair<std::uint32_t, RTProgress>> sent, revd, otherRevd;
  link.A->engine.OnSendFileProgress = [&](const RTProgress& p) {
    sent.emplace_back(clock->TickCount(), p);
  };
  link.B->engine.OnRevdFileProgress = [&](const RTProgress& p) {
    revd.emplace_back(clock->TickCount(), p);
  };
  other.OnRevdFileProgress = [&](const RTProgress& p) {
    otherRevd.emplace_back(clock->TickCount(), p);
  };
  const fs::path file = temp.Write("f.bin", Pattern(1000));
  ASSERT_TRUE(link.A->engine.SendFile(file.string(), 100));  // ten chunks
  // Each delivery takes 150 ms: a chunk and its ack, 300 ms a round.
  while (link.Step()) clock->Advance(150);

  struct Expect {
    const char* what;
    const std::vector<std::pair<std::uint32_t, RTProgress>>& events;
    std::vector<std::uint32_t> ticks;
    RTState running;
  };
  // Chunk k leaves at 4850 + 300 k (the first at 5000) and arrives at
  // 5000 + 300 k; the tenth is the last.
  const Expect expects[] = {
      {"send", sent, {5000, 6050, 7250, 7550}, RTState::Sending},
      {"receive", revd, {5000, 6200, 7400, 7700}, RTState::Download},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.what);
    std::vector<std::uint32_t> ticks;
    for (const auto& [tick, p] : e.events) ticks.push_back(tick);
    EXPECT_EQ(ticks, e.ticks);
    for (std::size_t i = 0; i + 1 < e.events.size(); ++i)
      EXPECT_EQ(e.events[i].second.state, e.running);
    EXPECT_EQ(e.events.back().second.state, RTState::Complete);
    EXPECT_EQ(e.events.back().second.progress, 100.0f);
  }
  EXPECT_FLOAT_EQ(sent[1].second.progress, 50.0f);  // after the fifth chunk

  // The shared receive gate last passed at 7400: another player's chunk
  // just under a second later raises nothing, one at the second does.
  const Bytes chunk = ChunkBody(1, 30, "o", 10);
  const auto deliver = [&](std::uint32_t tick) {
    clock->SetTickCount(tick);
    other.ReceiveChunk(Net::System::MakeSharedBytes(chunk), 0,
                       static_cast<std::int32_t>(chunk.size()));
  };
  deliver(8399);
  EXPECT_TRUE(otherRevd.empty());
  deliver(8400);
  ASSERT_EQ(otherRevd.size(), 1u);
  EXPECT_EQ(otherRevd[0].second.state, RTState::Download);
}

}  // namespace
