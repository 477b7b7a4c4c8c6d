/*
 * Real downloads run from a local HTTP server through the download manager, and the tests compare
 * what is left behind: target files, work files, stored preferences, saved entries, log lines and
 * the requests that the server saw. A test registers packages with the harness, sets faults on
 * their served paths, starts a download whose callbacks fill a Single or a Batch, and steps frames
 * until one of them reports an end. The preference under a package's name holds the MD5 its work
 * file belongs to, which decides between resuming and fetching whole. The last two tests need no
 * server: they check URL escaping and the reading of the settings.
 */
#include "launcher/DownloadManager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "launcher/MainEntry.h"
#include "launcher/ParamsSettings.h"
#include "launcher/internal/UrlPath.h"
#include "launcher/support/EngineFrames.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WebRequestPump.h"
#include "support/DownloadHarness.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Main::MainEntry;
using Main::Testing::DownloadHarness;
using Main::Testing::EngineFrames;
using Main::Testing::PatternBytes;
using Main::Testing::ReadFile;
using Net::Test::PathFault;
using Net::Test::TempFolder;
using Net::Test::TestHttpServer;
using VentorEngine::LogCapture;
using VentorEngine::LogType;
using VentorEngine::PlayerPrefs;

// Holds a server and a harness on a temporary folder of its own for one test at a time, so files
// and request logs do not carry over between tests.
class DownloadManagerTest : public ::testing::Test {
 protected:
  // The order of these members matters: the server needs the folder's path, and the harness needs
  // the server's address as well. They are destroyed in reverse, so the folder outlives its users.
  TempFolder folder_{"dl"};
  TestHttpServer server_{folder_.Path() / "www"};
  DownloadHarness harness_{server_.BaseUrl(), folder_.Path() / "www",
                           folder_.Path() / "persistent"};

  // What the callbacks of one download reported. Counters rather than flags, so that a second
  // report of the same end shows up as 2; a lastFraction of -1 means that no progress has come
  // yet.
  struct Single {
    int completed = 0;
    int failed = 0;
    std::vector<std::uint64_t> progress;
    float lastFraction = -1;
  };
  // The callbacks hold s by reference, so it must live until the download has ended. A name that
  // is refused calls the failure callback before this returns, without a frame being run.
  void Start(const std::string& name, Single& s) {
    harness_.Manager().BeginDownloadSingle(
        name,
        [&s](const std::string&, std::uint64_t bytes, float fraction) {
          s.progress.push_back(bytes);
          s.lastFraction = fraction;
        },
        [&s](const std::string&) { ++s.completed; }, [&s](const std::string&) { ++s.failed; });
  }
  // Returns whether the download ended, not whether it succeeded; the callers check the counters
  // for that. The extra frames come before the counters are read, so a late second callback makes
  // them wrong.
  bool Run(Single& s) {
    bool ended = harness_.RunUntil([&] { return s.completed + s.failed > 0; });
    harness_.RunFrames(3);  // nothing more may arrive
    return ended;
  }
  // Tests that count exact requests download something else first, so
  // their own requests never meet a fresh process's first connection to
  // the server (seen to fail now and then on a loaded machine; the retry
  // covers it, but it adds a request).
  bool WarmUp() {
    harness_.AddPackage("warm.bin", PatternBytes(1000, 5));
    Single warm;
    DownloadManagerTest::Start("warm.bin", warm);
    const bool done = Run(warm);
    // Drops the warm-up's request from the log, so that Ranges and the counts start from nothing.
    // The entry saved for warm.bin stays in the harness.
    server_.ResetLog();
    return done && warm.completed == 1;
  }
  // Gives the Range header of the requests for a package, in the order of the server's log, with
  // "" for a request that had none. A whole fetch that was cut and then resumed at byte 150000
  // reads {"", "bytes=150000-"}.
  std::vector<std::string> Ranges(const std::string& name) {
    std::vector<std::string> ranges;
    for (const auto& r : server_.RequestsFor(DownloadHarness::ServedPath(name)))
      ranges.push_back(r.range);
    return ranges;
  }
};

TEST_F(DownloadManagerTest, SingleDownloadIsVerifiedInstalledRecordedAndForgotten) {
  const std::string content = PatternBytes(300000);
  auto entry = harness_.AddPackage("game/download/a.assetbundle", content, /*upper=*/false);
  // An older file is put in the target's place, so that the start has something to remove.
  fs::create_directories(harness_.Target("game/download"));
  std::ofstream(harness_.Target("game/download/a.assetbundle")) << "old version";
  LogCapture capture;
  Single s;
  Start("game/download/a.assetbundle", s);
  // No frame has run yet, so the stored MD5 and the removal of the old file are the work of the
  // start call itself. Storing the MD5 this early is what lets a work file be matched to its
  // version if the process dies during the transfer.
  EXPECT_EQ(PlayerPrefs::GetString("game/download/a.assetbundle"), entry->MD5);
  EXPECT_FALSE(fs::exists(harness_.Target("game/download/a.assetbundle")));  // gone at start
  ASSERT_TRUE(Run(s));

  EXPECT_EQ(s.completed, 1);
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(ReadFile(harness_.Target("game/download/a.assetbundle")), content);
  EXPECT_FALSE(fs::exists(harness_.WorkFile("game/download/a.assetbundle")));
  EXPECT_FALSE(PlayerPrefs::HasKey("game/download/a.assetbundle"));
  ASSERT_EQ(harness_.Saved().size(), 1u);
  EXPECT_EQ(harness_.Saved()[0], entry);
  ASSERT_FALSE(s.progress.empty());
  EXPECT_EQ(s.progress.back(), content.size());
  EXPECT_FLOAT_EQ(s.lastFraction, 1.0f);
  EXPECT_EQ(Ranges("game/download/a.assetbundle"), std::vector<std::string>{""});
  EXPECT_EQ(harness_.Manager().SingleCount(), 0);
  EXPECT_TRUE(capture.Texts(LogType::Error).empty());
}

// The first answer to a 400000-byte package ends after 150000 bytes. The retry asks for the rest
// from there, and its 250000 bytes are appended to the work file, which then has to pass the MD5
// check as a whole.
TEST_F(DownloadManagerTest, ACutTransferResumesWithARangeFromTheWorkFilesLength) {
  const std::string content = PatternBytes(400000, 2);
  harness_.AddPackage("p.bin", content);
  server_.SetFault(DownloadHarness::ServedPath("p.bin"), PathFault{.cutAfter = 150000});
  LogCapture capture;
  Single s;
  Start("p.bin", s);
  ASSERT_TRUE(Run(s));
  EXPECT_EQ(s.completed, 1);
  EXPECT_EQ(Ranges("p.bin"), (std::vector<std::string>{"", "bytes=150000-"}));
  EXPECT_EQ(ReadFile(harness_.Target("p.bin")), content);
  // A retry is noted at Log level with its number; the Error level is kept for the final failure.
  EXPECT_TRUE(capture.Contains(LogType::Log, "pelmoLog==Resource==下载文件URL " +
                                                 server_.Url("1.0.0/Android/p.bin") +
                                                 " 出错, 正在进行重试, 当前重试次数1"));
  // Progress restarts with the resumed response.
  EXPECT_EQ(s.progress.back(), content.size() - 150000);
}

TEST_F(DownloadManagerTest, ALeftoverWorkFileIsResumedOnlyForTheSameVersion) {
  const std::string content = PatternBytes(200000, 3);
  // One leftover state and the requests it must lead to. workLength is the size of the work file
  // found at the start, against a package of 200000 bytes: 120000 with a matching MD5 gives
  // "bytes=120000-", while 250000 cannot be a prefix of the package and gives a whole fetch.
  struct Case {
    const char* what;
    const char* preference;  // "" for none; "same" for the entry's MD5 in other case
    std::size_t workLength;
    std::vector<std::string> ranges;
  } cases[] = {
      {"same MD5 in other letter case: resumed", "same", 120000, {"bytes=120000-"}},
      {"another version's MD5: fetched whole", "0123456789ABCDEF0123456789ABCDEF", 120000, {""}},
      {"no preference: fetched whole", "", 120000, {""}},
      {"longer than the package: fetched whole", "same", 250000, {""}},
      {"complete but not renamed: the 416 is checked and finished",
       "same",
       200000,
       {"bytes=200000-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.ResetLog();
    // Without this, a preference left by an earlier case that went wrong could turn the case with
    // no preference into a resume.
    PlayerPrefs::DeleteAll();
    auto entry = harness_.AddPackage("r.bin", content, /*upper=*/true);
    // Up to the package's length the leftover is a true prefix, so a resumed file can pass the MD5
    // check. The longer case takes the whole package and adds 50000 times 'x' to reach 250000
    // bytes.
    std::string prefix = c.workLength <= content.size()
                             ? content.substr(0, c.workLength)
                             : content + std::string(c.workLength - content.size(), 'x');
    fs::create_directories(harness_.Persistent());
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the download looks at its length.
    std::ofstream(harness_.WorkFile("r.bin"), std::ios::binary | std::ios::trunc) << prefix;
    if (std::string(c.preference) == "same") {
      // The entry's MD5 is in upper case here and the stored one in lower case, so a comparison
      // that minded the case would fetch the package whole and fail the first and last cases.
      std::string lower = entry->MD5;
      for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      PlayerPrefs::SetString("r.bin", lower);
    } else if (*c.preference) {
      PlayerPrefs::SetString("r.bin", c.preference);
    }
    Single s;
    Start("r.bin", s);
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(s.completed, 1);
    EXPECT_EQ(Ranges("r.bin"), c.ranges);
    EXPECT_EQ(ReadFile(harness_.Target("r.bin")), content);
    EXPECT_FALSE(fs::exists(harness_.WorkFile("r.bin")));
    EXPECT_FALSE(PlayerPrefs::HasKey("r.bin"));
  }
}

// The servers here break the promise behind a resume, or the bytes themselves. Whatever they
// answer, the installed file must equal the package, and the list of ranges shows which way the
// download recovered. The "range from zero" case spends two retries, so the retry setting in force
// must allow that many.
TEST_F(DownloadManagerTest, ServersThatMisanswerARangeNeverCorruptThePackage) {
  const std::string content = PatternBytes(250000, 4);
  struct Case {
    const char* what;
    PathFault fault;
    std::vector<std::string> ranges;
  } cases[] = {
      // A 200 to a Range request: the work file starts over with it.
      {"range ignored", PathFault{.cutAfter = 100000, .ignoreRange = true}, {"", "bytes=100000-"}},
      // A 206 from the wrong offset: the package is fetched whole again.
      {"range from zero",
       PathFault{.cutAfter = 100000, .rangeFromZero = true},
       {"", "bytes=100000-", ""}},
      // A flipped byte fails the MD5: the work file goes, the retry fetches all.
      {"corrupted once", PathFault{.corruptAt = 12345, .corruptTimes = 1}, {"", ""}},
  };
  ASSERT_TRUE(WarmUp());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.ResetLog();
    // Takes away the file installed by the case before, so that the comparison at the end can pass
    // on this case's bytes alone. For the first case there is nothing to remove, which is no
    // error.
    fs::remove(harness_.Target("m.bin"));
    harness_.AddPackage("m.bin", content);
    server_.SetFault(DownloadHarness::ServedPath("m.bin"), c.fault);
    Single s;
    Start("m.bin", s);
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(s.completed, 1);
    EXPECT_EQ(Ranges("m.bin"), c.ranges);
    EXPECT_EQ(ReadFile(harness_.Target("m.bin")), content);
  }
}

// Retry counts the attempts after the first, so Retry(2) means 3 requests. failFirst is far above
// that, which keeps the server failing to the end.
TEST_F(DownloadManagerTest, RetriesRunOutAfterRetryPlusOneRequestsWithOneErrorLine) {
  harness_.AddPackage("down.bin", PatternBytes(1000));
  server_.SetFault(DownloadHarness::ServedPath("down.bin"),
                   PathFault{.failFirst = 1000, .failStatus = 503});
  harness_.Manager().Retry(2);
  LogCapture capture;
  Single s;
  Start("down.bin", s);
  ASSERT_TRUE(Run(s));
  EXPECT_EQ(s.failed, 1);
  EXPECT_EQ(s.completed, 0);
  EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath("down.bin")), 3);
  // Two retries came before the failure, yet one Error line is expected: the attempts in between
  // must not log at this level. The text of the line ends with the status line of the server's
  // answer.
  const auto errors = capture.Texts(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "pelmoLog==Resource==下载失败, URL " +
                           server_.Url("1.0.0/Android/down.bin") +
                           " Error= HTTP/1.1 503 Service Unavailable");
  EXPECT_FALSE(fs::exists(harness_.Target("down.bin")));
  EXPECT_EQ(harness_.Manager().SingleCount(), 0);
  EXPECT_TRUE(harness_.Saved().empty());
}

// The flipped byte is at offset 49999, the last of 50000, so a check that stopped short of the end
// would let it through. The retry receives corrupt bytes as well, and the download gives up after
// 2 requests.
TEST_F(DownloadManagerTest, CorruptBytesAreNeverInstalled) {
  harness_.AddPackage("bad.bin", PatternBytes(50000, 5));
  server_.SetFault(DownloadHarness::ServedPath("bad.bin"), PathFault{.corruptAt = 49999});
  harness_.Manager().Retry(1);
  LogCapture capture;
  Single s;
  Start("bad.bin", s);
  ASSERT_TRUE(Run(s));
  EXPECT_EQ(s.failed, 1);
  EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath("bad.bin")), 2);
  EXPECT_FALSE(fs::exists(harness_.Target("bad.bin")));
  // After a failed check the work file and its preference both go. If they stayed, the next start
  // would find a matching MD5 and resume from bytes already known to be wrong.
  EXPECT_FALSE(fs::exists(harness_.WorkFile("bad.bin")));
  EXPECT_FALSE(PlayerPrefs::HasKey("bad.bin"));
  EXPECT_TRUE(harness_.Saved().empty());
  EXPECT_TRUE(capture.Contains(LogType::Error, "MD5 mismatch"));
}

TEST_F(DownloadManagerTest, AStalledTransferTimesOutAndResumes) {
  const std::string content = PatternBytes(100000, 6);
  harness_.AddPackage("stall.bin", content);
  server_.SetFault(DownloadHarness::ServedPath("stall.bin"),
                   PathFault{.stallAfter = 100, .stallMs = 10000});
  // The server goes quiet for 10 seconds after 100 bytes. A rate below 1000 bytes per second for 1
  // second is enough to end the attempt, so the retry starts long before the server would go on by
  // itself.
  harness_.Manager().StallSeconds = 1;
  harness_.Manager().StallBytesPerSecond = 1000;
  Single s;
  Start("stall.bin", s);
  ASSERT_TRUE(Run(s));
  EXPECT_EQ(s.completed, 1);
  // Even the 100 bytes that came before the stall must be in the work file by the time of the
  // retry, or the range would start somewhere else.
  EXPECT_EQ(Ranges("stall.bin"), (std::vector<std::string>{"", "bytes=100-"}));
  EXPECT_EQ(ReadFile(harness_.Target("stall.bin")), content);
}

TEST_F(DownloadManagerTest, UnknownOrUnsafeNamesAreLoggedAndReportedAsFailures) {
  // These two are registered like real packages, so they cannot be refused for being unknown: it
  // has to be the check of the path that stops them.
  harness_.AddPackage("../evil.bin", "x", true, false);
  harness_.AddPackage("/abs.bin", "x", true, false);
  LogCapture capture;
  for (const char* name : {"missing.bin", "../evil.bin", "/abs.bin", "a//b.bin", "a\\b.bin"}) {
    SCOPED_TRACE(name);
    Single s;
    Start(name, s);
    // Read straight after Start, with no frame in between: a refusal is reported within the call.
    EXPECT_EQ(s.failed, 1);
    EXPECT_TRUE(
        capture.Contains(LogType::Error, std::string("pelmoLog==Resource==无效资源包=>") + name));
  }
  // The names are refused before a request is made, and "../evil.bin", taken from the persistent
  // folder, would have landed one level up, where the next line looks.
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_FALSE(fs::exists(folder_.Path() / "evil.bin"));
}

TEST_F(DownloadManagerTest, AHeldRetryWaitsUntilStartRetry) {
  const std::string content = PatternBytes(30000, 12);
  auto entry = harness_.AddPackage("held.bin", content);
  server_.SetFault(DownloadHarness::ServedPath("held.bin"),
                   PathFault{.failFirst = 1, .failStatus = 503});
  harness_.Manager().Retry(1);
  // This routine is created by the test and not by the manager, so the test has to call its
  // OnUpdate itself; step does that once in every frame.
  auto routine = std::make_shared<Main::DownloadRoutine>();
  int completed = 0;
  routine->BeginDownload(
      "held.bin", entry, nullptr,
      [&](const std::string&, std::shared_ptr<Main::DownloadRoutine>) { ++completed; });
  // Set before the first frame, so the hold is in place when the 503 is noticed. The failed
  // attempt then stops in the waiting state instead of sending its retry.
  routine->HoldRetry();
  const auto step = [&] { routine->OnUpdate(); };
  ASSERT_TRUE(EngineFrames::RunUntil([&] { return routine->IsRetryWaiting(); }, step));
  // Five more frames show that the wait does not end by itself: the server still has one request.
  // CurrRetry is already 1, so the retry is counted when it falls due and not when it is sent.
  EngineFrames::Run(5, step);
  EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath("held.bin")), 1);
  EXPECT_EQ(routine->CurrRetry(), 1);
  EXPECT_FALSE(routine->IsRequesting());

  // Lifts the hold as well as sending the waiting request, as the next check shows, so a later
  // failure would not be held again.
  routine->StartRetry();
  EXPECT_FALSE(routine->IsRetryHeld());
  ASSERT_TRUE(EngineFrames::RunUntil([&] { return completed > 0; }, step));
  EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath("held.bin")), 2);
  EXPECT_EQ(ReadFile(harness_.Target("held.bin")), content);
}

// The completion callback calls back into the manager. The routine must be cleared before the
// callback and not after it, or the second download, just begun on the same object, would be wiped
// and its name would never reach the list.
TEST_F(DownloadManagerTest, ACompletionMayStartTheNextDownloadOnTheSamePooledRoutine) {
  const std::string first = PatternBytes(40000, 8), second = PatternBytes(50000, 9);
  harness_.AddPackage("first.bin", first);
  harness_.AddPackage("second.bin", second);
  std::vector<std::string> done;
  harness_.Manager().BeginDownloadSingle("first.bin", nullptr, [&](const std::string& name) {
    done.push_back(name);
    // The finished routine is back in the pool: this takes it again.
    harness_.Manager().BeginDownloadSingle("second.bin", nullptr,
                                           [&](const std::string& n) { done.push_back(n); });
  });
  ASSERT_TRUE(harness_.RunUntil([&] { return done.size() == 2; }));
  EXPECT_EQ(done, (std::vector<std::string>{"first.bin", "second.bin"}));
  EXPECT_EQ(ReadFile(harness_.Target("first.bin")), first);
  EXPECT_EQ(ReadFile(harness_.Target("second.bin")), second);
}

// What the callbacks of one batch reported. A progress row is {packages done, packages in total,
// bytes so far, bytes in total}.
struct Batch {
  int completed = 0;
  int failed = 0;
  std::vector<std::string> failedNames;
  std::vector<std::array<std::uint64_t, 4>> progress;
};

// Start and Run for a Batch hide the ones for a Single in these tests. WarmUp still downloads a
// Single, because its calls are bound in the base class.
class DownloadBatchTest : public DownloadManagerTest {
 protected:
  void Start(const std::vector<std::string>& names, Batch& b) {
    harness_.Manager().BeginDownloadMulit(
        names,
        [&b](int done, int total, std::uint64_t bytes, std::uint64_t all) {
          b.progress.push_back({std::uint64_t(done), std::uint64_t(total), bytes, all});
        },
        [&b] { ++b.completed; },
        [&b](const std::vector<std::string>& failed) {
          ++b.failed;
          b.failedNames = failed;
        });
  }
  bool Run(Batch& b) {
    bool ended = harness_.RunUntil([&] { return b.completed + b.failed > 0; });
    harness_.RunFrames(3);
    return ended;
  }
};

// Six packages of 60000 to 65000 bytes make a total of 375000. The peak must be exactly 2: more
// would break the limit, and 1 would mean that the downloads ran one after another. The last
// progress row is {6, 6, 375000, 375000}.
TEST_F(DownloadBatchTest, RunsAtMostDownloadRoutineCountAtOnceAndReportsTheTotals) {
  std::vector<std::string> names;
  std::uint64_t total = 0;
  for (int i = 0; i < 6; ++i) {
    names.push_back("b" + std::to_string(i) + ".bin");
    const std::string content = PatternBytes(60000 + i * 1000, 10 + i);
    total += content.size();
    harness_.AddPackage(names.back(), content);
    // Slow enough that every download overlaps the others that run.
    server_.SetFault(DownloadHarness::ServedPath(names.back()),
                     PathFault{.throttleBytesPerSecond = 400000});
  }
  harness_.Manager().DownloadRoutineCount(2);
  Batch b;
  Start(names, b);
  // The batch is kept by the manager from the start until its end is reported, after which the
  // count is 0 again.
  EXPECT_EQ(harness_.Manager().MulitCount(), 1);
  ASSERT_TRUE(Run(b));
  EXPECT_EQ(b.completed, 1);
  EXPECT_EQ(server_.PeakConcurrency(), 2);
  for (const auto& name : names) EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath(name)), 1);
  ASSERT_FALSE(b.progress.empty());
  EXPECT_EQ(b.progress.back(), (std::array<std::uint64_t, 4>{6, 6, total, total}));
  for (const auto& p : b.progress) EXPECT_LE(p[2], total);
  EXPECT_EQ(harness_.Saved().size(), 6u);
  EXPECT_EQ(harness_.Manager().MulitCount(), 0);
}

// The routine count limits transfers, not checks. With a count of 1, the second request may go out
// while the first package is still being hashed, so hashing a large file does not leave the
// connection idle.
TEST_F(DownloadBatchTest, ADownloadBeingCheckedGivesItsPlaceToTheNext) {
  const std::string first = PatternBytes(16 << 20, 50), second = PatternBytes(1000, 51);
  harness_.AddPackage("first.bin", first);
  harness_.AddPackage("second.bin", second);
  harness_.Manager().DownloadRoutineCount(1);
  Batch b;
  Start({"first.bin", "second.bin"}, b);
  // Frames without the manager's step: the whole first package has arrived
  // before the download sees it, so its check has every byte still to hash.
  ASSERT_TRUE(EngineFrames::RunUntil([] { return VentorEngine::WebRequestPump::Running() == 0; }));
  // A single step does both things: it moves the first download from transfer to check and starts
  // the second one in the freed place.
  harness_.Manager().OnUpdate();
  EXPECT_EQ(VentorEngine::WebRequestPump::Running(), 1);  // the second one's request
  EXPECT_TRUE(harness_.Saved().empty());                  // the first one is still checked
  ASSERT_TRUE(Run(b));
  EXPECT_EQ(b.completed, 1);
  EXPECT_EQ(server_.PeakConcurrency(), 1);
  EXPECT_TRUE(ReadFile(harness_.Target("first.bin")) == first);  // no byte dump on a mismatch
  EXPECT_EQ(ReadFile(harness_.Target("second.bin")), second);
}

// A package whose check fails has already given up its place. Its retry has to wait for a free
// one: if it started at once beside the two transfers that may be running, the peak would be 3.
TEST_F(DownloadBatchTest, AFailedCheckRetriesWithoutRunningMoreThanTheCount) {
  std::vector<std::string> names, contents;
  for (int i = 0; i < 5; ++i) {
    names.push_back("k" + std::to_string(i) + ".bin");
    contents.push_back(PatternBytes(4 << 20, 60 + i));
    harness_.AddPackage(names.back(), contents.back());
  }
  // Offset 4194303 is the last byte of 4 MiB, so the fault comes to light in the check, after the
  // whole transfer. Since the bytes are bad, both requests for this package are whole fetches.
  server_.SetFault(DownloadHarness::ServedPath("k1.bin"),
                   PathFault{.corruptAt = (4 << 20) - 1, .corruptTimes = 1});
  harness_.Manager().DownloadRoutineCount(2);
  harness_.Manager().Retry(1);
  ASSERT_TRUE(WarmUp());
  LogCapture capture;
  Batch b;
  Start(names, b);
  ASSERT_TRUE(Run(b));
  EXPECT_EQ(b.completed, 1);
  EXPECT_LE(server_.PeakConcurrency(), 2);
  EXPECT_EQ(Ranges("k1.bin"), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(capture.Contains(LogType::Log, "pelmoLog==Resource==下载文件URL " +
                                                 server_.Url("1.0.0/Android/k1.bin") +
                                                 " 出错, 正在进行重试, 当前重试次数1"));
  for (std::size_t i = 0; i < names.size(); ++i)  // megabytes: no byte dump on a mismatch
    EXPECT_TRUE(ReadFile(harness_.Target(names[i])) == contents[i]) << names[i];
  EXPECT_EQ(harness_.Saved().size(), names.size() + 1);  // and the warm-up's
}

TEST_F(DownloadBatchTest, EdgeListsCompleteOrFailInsteadOfHanging) {
  harness_.AddPackage("one.bin", PatternBytes(3000, 20));
  harness_.AddPackage("two.bin", PatternBytes(4000, 21));
  {
    SCOPED_TRACE("empty list: complete at once, not kept");
    Batch b;
    // No download exists that could end this batch later, so the completion has to come from the
    // start call itself.
    Start({}, b);
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(harness_.Manager().MulitCount(), 0);
  }
  {
    SCOPED_TRACE("only invalid names: a failure naming them");
    Batch b;
    // Neither name can be downloaded, so nothing is left to wait for and the failure is reported
    // before any frame has run. The names come back in the order of the list.
    Start({"nope.bin", "../up.bin"}, b);
    EXPECT_EQ(b.failed, 1);
    EXPECT_EQ(b.failedNames, (std::vector<std::string>{"nope.bin", "../up.bin"}));
    EXPECT_EQ(harness_.Manager().MulitCount(), 0);
  }
  {
    SCOPED_TRACE("duplicates fetched once; routine count 0 runs one at a time");
    harness_.Manager().DownloadRoutineCount(0);
    server_.ResetLog();
    Batch b;
    // Of these four names two packages remain: the second "one.bin" is dropped, and "nope.bin" is
    // left out without failing the batch, as there are valid names beside it. The totals count
    // what remains: 2 packages and 3000 + 4000 = 7000 bytes.
    Start({"one.bin", "two.bin", "one.bin", "nope.bin"}, b);
    ASSERT_TRUE(Run(b));
    EXPECT_EQ(b.completed, 1);
    EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath("one.bin")), 1);
    EXPECT_EQ(server_.PeakConcurrency(), 1);
    EXPECT_EQ(b.progress.back(), (std::array<std::uint64_t, 4>{2, 2, 7000, 7000}));
  }
}

// One package that gives up does not stop the others: they are installed first, and then the batch
// reports a single failure with the name of the bad one. With Retry(1) that package is asked for
// twice.
TEST_F(DownloadBatchTest, APackageThatGivesUpFailsTheBatchOnceTheOthersAreDone) {
  harness_.AddPackage("ok1.bin", PatternBytes(5000, 30));
  harness_.AddPackage("bad.bin", PatternBytes(5000, 31));
  harness_.AddPackage("ok2.bin", PatternBytes(5000, 32));
  server_.SetFault(DownloadHarness::ServedPath("bad.bin"),
                   PathFault{.failFirst = 1000, .failStatus = 500});
  harness_.Manager().Retry(1);
  harness_.Manager().DownloadRoutineCount(2);
  Batch b;
  Start({"ok1.bin", "bad.bin", "ok2.bin"}, b);
  ASSERT_TRUE(Run(b));
  EXPECT_EQ(b.completed, 0);
  EXPECT_EQ(b.failed, 1);
  EXPECT_EQ(b.failedNames, std::vector<std::string>{"bad.bin"});
  EXPECT_TRUE(fs::exists(harness_.Target("ok1.bin")));
  EXPECT_TRUE(fs::exists(harness_.Target("ok2.bin")));
  EXPECT_FALSE(fs::exists(harness_.Target("bad.bin")));
  EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath("bad.bin")), 2);
  EXPECT_EQ(harness_.Manager().MulitCount(), 0);
}

TEST_F(DownloadBatchTest, AFolderThatCannotBeWrittenFailsTheBatchOnceNamingThePath) {
  // Root may write anywhere, so the places are blocked by what is in them:
  // a file where a folder must be, a folder where the work file must be.
  struct Case {
    const char* what;
    std::vector<std::string> names;
    fs::path blocker;
    bool blockerIsFolder;
    fs::path named;  // the path the error line must name
  };
  const fs::path root = harness_.Persistent();
  // The error names the place where the work stopped: the folder that could not be made in the
  // first case, the work file that could not be opened in the second. The blocker of the first
  // case stays on disk, but "w.bin" lies outside it.
  const Case cases[] = {
      {"a file in place of the folder",
       {"blocked/a.bin", "blocked/b.bin", "blocked/c.bin"},
       root / "blocked",
       false,
       root / "blocked"},
      {"a folder in place of the work file",
       {"w.bin"},
       root / "w.bin.temp",
       true,
       root / "w.bin.temp"},
  };
  harness_.Manager().Retry(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : c.names) harness_.AddPackage(name, PatternBytes(2000, 40));
    if (c.blockerIsFolder)
      fs::create_directories(c.blocker);
    else
      std::ofstream(c.blocker) << "not a folder";
    LogCapture capture;
    Batch b;
    Start(c.names, b);
    // Three frames must be enough although Retry is 2, because the failure is on the disk and
    // there is no transfer to wait for.
    harness_.RunFrames(3);
    EXPECT_EQ(b.failed, 1);
    EXPECT_EQ(b.completed, 0);
    EXPECT_EQ(b.failedNames, c.names);
    EXPECT_EQ(harness_.Manager().MulitCount(), 0);
    EXPECT_TRUE(capture.Contains(LogType::Error, c.named.string() + ": ")) << c.named;
  }
}

TEST_F(DownloadBatchTest, NamesWithCharactersThatMeanSomethingInAUrlTravelAndInstall) {
  // Each would be refused by the HTTP client or change the request if it
  // went into the URL as it is.
  const std::vector<std::string> names = {
      "game/with space.bin", "game/hash#1.bin",  "game/what?.bin",     "game/100%.bin",
      "game/%41.bin",        "game/数据/包.bin", "game/plus+and&.bin",
  };
  std::vector<std::string> contents;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The lengths run from 3000 to 3006, so two packages that changed places would not compare
    // equal.
    contents.push_back(PatternBytes(3000 + i, 70 + static_cast<unsigned>(i)));
    harness_.AddPackage(names[i], contents.back());
  }
  Batch b;
  Start(names, b);
  ASSERT_TRUE(Run(b));
  EXPECT_EQ(b.completed, 1) << ::testing::PrintToString(b.failedNames);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // The server decodes the path back to exactly the name.
    EXPECT_EQ(server_.CountFor(DownloadHarness::ServedPath(names[i])), 1);
    EXPECT_EQ(ReadFile(harness_.Target(names[i])), contents[i]);
  }
  EXPECT_EQ(static_cast<std::size_t>(server_.Requests().size()), names.size());
}

// A percent sign is escaped too, so the function must be applied once to a plain name: a second
// pass would turn "%20" into "%2520". Text outside ASCII is escaped byte by byte in UTF-8, with
// hex digits in upper case.
TEST(EscapeUrlPathTest, EncodesEveryByteButUnreservedOnesAndTheSlash) {
  EXPECT_EQ(Main::detail::EscapeUrlPath("game/download/hotfix.assetbundle"),
            "game/download/hotfix.assetbundle");
  EXPECT_EQ(Main::detail::EscapeUrlPath("a b#c?d%e+f/A-Z_0.9~"), "a%20b%23c%3Fd%25e%2Bf/A-Z_0.9~");
  EXPECT_EQ(Main::detail::EscapeUrlPath("数"), "%E6%95%B0");
}

TEST(DownloadManagerInitTest, ReadsTheThreeGradeSettings) {
  auto previous = MainEntry::SetContext(std::make_shared<Main::MainEntryContext>());
  auto settings = std::make_shared<ParamsSettings>();
  // A row is a name and the values for three device grades. Middle takes the second value, so the
  // results are 7, 5 and 4096; they differ from their neighbours, so reading the wrong column
  // would show.
  settings->GradeParams = {{"download_retry", 1, 7, 3},
                           {"Download_RoutineCount", 2, 5, 9},
                           {"Download_FlushSize", 10, 4096, 30}};
  MainEntry::ParamsSettings(settings);
  MainEntry::CurrDeviceGrade(ParamsSettings::DeviceGrade::Middle);
  Main::DownloadManager manager;
  // Reads the settings and the grade through MainEntry, so both must be in place before this call.
  manager.Init();
  EXPECT_EQ(manager.Retry(), 7);
  EXPECT_EQ(manager.DownloadRoutineCount(), 5);
  EXPECT_EQ(manager.FlushSize(), 4096);
  MainEntry::SetContext(previous);
}

}  // namespace
