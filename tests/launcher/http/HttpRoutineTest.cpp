/*
 * HttpRoutine sends GET and POST requests to a local server, and the tests check its callback,
 * retries, timeouts, request bodies and log lines. The fixture sets up a MainEntry context with
 * settings and an object pool; a test takes a routine from the pool, sends with a recording
 * callback, and runs frames until that callback has come. Two clocks are involved: the wait
 * between retries runs on game time, which moves with the frames, while a stalled transfer is
 * timed by the real clock.
 */
#include "launcher/HttpRoutine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "launcher/ClassObjectPool.h"
#include "launcher/DeviceUtil.h"
#include "launcher/EncryptUtil.h"
#include "launcher/MainEntry.h"
#include "launcher/ParamsSettings.h"
#include "launcher/SysDataMgr.h"
#include "launcher/support/EngineFrames.h"
#include "platform/engine/Application.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequestPump.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

using Main::ClassObjectPool;
using Main::HttpRoutine;
using Main::MainEntry;
using Main::Testing::EngineFrames;
using Net::Test::PathFault;
using Net::Test::TempFolder;
using Net::Test::TestHttpServer;
using VentorEngine::LogCapture;
using VentorEngine::LogType;
using VentorEngine::Time;

class HttpRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    previousPath_ = VentorEngine::Application::persistentDataPath();
    VentorEngine::Application::SetPersistentDataPath((folder_.Path() / "persistent").string());
    // The new context goes in first, since the setters below work on the current one. The old one
    // is kept for TearDown to put back.
    previous_ = MainEntry::SetContext(std::make_shared<Main::MainEntryContext>());
    settings_ = std::make_shared<ParamsSettings>();
    MainEntry::ParamsSettings(settings_);
    MainEntry::ClassObjectPool(std::make_shared<ClassObjectPool>());
    MainEntry::Data(std::make_shared<Main::SysDataMgr>());
    server_ = std::make_unique<TestHttpServer>(folder_.Path() / "www");
  }
  // The context, the persistent path and the clock belong to the whole process, so they are
  // restored for the tests that follow.
  void TearDown() override {
    server_.reset();
    MainEntry::SetContext(previous_);
    VentorEngine::Application::SetPersistentDataPath(previousPath_);
    Time::Reset();
  }

  // busyInCallback starts as true, so a check that it is false cannot pass unless the callback
  // really ran.
  struct Outcome {
    int calls = 0;
    bool busyInCallback = true;
    HttpCallBackArgs args;
  };
  // The arguments arrive by reference, so they are copied for checks after the call. The callback
  // asks routine_ whether it is busy, so the request must be sent on the routine that Take
  // returned last.
  Main::HttpSendDataCallBack Record(Outcome& outcome) {
    return [this, &outcome](HttpCallBackArgs& args) {
      ++outcome.calls;
      outcome.args = args;
      outcome.busyInCallback = routine_->IsBusy();
    };
  }
  std::shared_ptr<HttpRoutine> Take() {
    routine_ = MainEntry::ClassObjectPool()->Dequeue<HttpRoutine>();
    return routine_;
  }
  // Runs frames until the callback came; records the game time at which
  // each attempt was logged.
  bool RunToCallback(const Outcome& outcome, LogCapture& capture, std::vector<double>* starts,
                     const char* attemptTag) {
    // Counts the log lines that hold attemptTag and gives each new one the present game time, so a
    // start is known to the frame. Without starts the helper does no counting.
    std::size_t seen = 0;
    auto note = [&] {
      if (!starts) return;
      std::size_t now = 0;
      for (const auto& text : capture.Texts(LogType::Log))
        if (text.find(attemptTag) != std::string::npos) ++now;
      for (; seen < now; ++seen) starts->push_back(Time::timeAsDouble());
    };
    // Catches the attempt that the send call has already logged, before the first frame moves the
    // time on.
    note();
    bool ok = EngineFrames::RunUntil([&] { return outcome.calls > 0; }, note);
    // A stray second callback would come within a few frames.
    EngineFrames::Run(5);
    return ok;
  }

  TempFolder folder_{"http"};
  std::string previousPath_;
  std::shared_ptr<Main::MainEntryContext> previous_;
  std::shared_ptr<ParamsSettings> settings_;
  std::unique_ptr<TestHttpServer> server_;
  std::shared_ptr<HttpRoutine> routine_;
};

TEST_F(HttpRoutineTest, GetDeliversTheBodyOnceLogsItsSizeAndReturnsToThePool) {
  const std::string body = R"({"secret":"token-123"})";
  folder_.Write("www/api/profile", body);
  LogCapture capture;
  Outcome outcome;
  auto routine = Take();
  const std::string url = server_->Url("api/profile");
  routine->Get(url, Record(outcome));
  EXPECT_TRUE(routine->IsBusy());
  routine->Get(url, Record(outcome));  // busy: ignored, no second request
  ASSERT_TRUE(RunToCallback(outcome, capture, nullptr, ""));

  EXPECT_EQ(outcome.calls, 1);
  // The routine is free by the time the callback runs, so a callback may send its next request on
  // it.
  EXPECT_FALSE(outcome.busyInCallback);
  EXPECT_FALSE(outcome.args.HasError);
  EXPECT_EQ(outcome.args.Value, body);
  EXPECT_EQ(std::string(outcome.args.Data.begin(), outcome.args.Data.end()), body);
  EXPECT_EQ(server_->CountFor("/api/profile"), 1);
  EXPECT_TRUE(capture.Contains(LogType::Log, "pelmoLog==NetWork==Get请求:" + url + ", 0次重试"));
  EXPECT_TRUE(capture.Contains(LogType::Log, "pelmoLog==NetWork==WebAPI回调:" + url + ", ==>>"));
  EXPECT_TRUE(capture.Contains(LogType::Log, "[22 bytes]"));
  // The body is delivered to the caller but must not appear in any log line, as it can hold
  // credentials. The log gives its size instead: 22 bytes here.
  for (const auto& line : capture.Lines())
    EXPECT_EQ(line.text.find("token-123"), std::string::npos);

  // Finished: cleared and back in the pool.
  EXPECT_FALSE(routine->IsBusy());
  // The pool hands out the same object again, which shows that it was returned, and that the
  // test's own pointer does not prevent this.
  auto again = MainEntry::ClassObjectPool()->Dequeue<HttpRoutine>();
  EXPECT_EQ(again.get(), routine.get());
}

TEST_F(HttpRoutineTest, FailingRequestsAreRetriedAtOnceThenAfterTheIntervalOfGameTime) {
  struct Case {
    const char* what;
    int retry;
    int interval;
    // The first retry has no wait and later ones wait for the interval. With 3 retries and an
    // interval of 2, the attempts start at 0, 0, 2 and 4 seconds, which gives the gaps 0, 2, 2.
    std::vector<double> gaps;  // game seconds between attempt starts
  } cases[] = {
      {"no retry", 0, 2, {}},
      {"one retry, at once", 1, 5, {0}},
      {"three retries, two after the interval", 3, 2, {0, 2, 2}},
  };
  folder_.Write("www/down", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainEntry::HttpRetry(c.retry);
    MainEntry::HttpRetryInterval(c.interval);
    server_->SetFault("/down", PathFault{.failFirst = 1000, .failStatus = 503});
    server_->ResetLog();
    LogCapture capture;
    Outcome outcome;
    std::vector<double> starts;
    Take()->Get(server_->Url("down"), Record(outcome));
    ASSERT_TRUE(RunToCallback(outcome, capture, &starts, "Get请求:"));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.args.HasError);
    // On failure Value carries the error text, here the server's status line, and Data stays
    // empty.
    EXPECT_EQ(outcome.args.Value, "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(outcome.args.Data.empty());
    EXPECT_EQ(server_->CountFor("/down"), c.retry + 1);
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(c.retry + 1));
    for (std::size_t i = 0; i < c.gaps.size(); ++i)
      EXPECT_DOUBLE_EQ(starts[i + 1] - starts[i], c.gaps[i]) << "gap " << i;
    for (int n = 0; n <= c.retry; ++n)
      EXPECT_TRUE(capture.Contains(
          LogType::Log, "Get请求:" + server_->Url("down") + ", " + std::to_string(n) + "次重试"));
  }
}

TEST_F(HttpRoutineTest, ARetryWaitDoesNotEndWhileGameTimeIsPaused) {
  MainEntry::HttpRetry(2);
  MainEntry::HttpRetryInterval(1);
  folder_.Write("www/flaky", "ok");
  server_->SetFault("/flaky", PathFault{.failFirst = 2, .failStatus = 500});
  Outcome outcome;
  Take()->Get(server_->Url("flaky"), Record(outcome));
  // The first failure is retried at once; the second waits a game second.
  ASSERT_TRUE(EngineFrames::RunUntil([&] { return server_->CountFor("/flaky") == 2; }));
  // The server counts a request before its answer has been taken in. Waiting for the transfer to
  // end makes sure that time is stopped during the retry's wait and not during the transfer.
  ASSERT_TRUE(EngineFrames::RunUntil([&] { return VentorEngine::WebRequestPump::Running() == 0; }));
  Time::timeScale(0);
  // With a time scale of 0 the frames go on but game time stands still, so 40 of them must not
  // bring the third request.
  EngineFrames::Run(40);
  EXPECT_EQ(server_->CountFor("/flaky"), 2);
  EXPECT_EQ(outcome.calls, 0);
  Time::timeScale(1);
  LogCapture capture;
  ASSERT_TRUE(RunToCallback(outcome, capture, nullptr, ""));
  EXPECT_FALSE(outcome.args.HasError);
  EXPECT_EQ(outcome.args.Value, "ok");
  EXPECT_EQ(server_->CountFor("/flaky"), 3);
}

TEST_F(HttpRoutineTest, SignedEnvelopeIsBuiltOnceAndResentIdenticallyByRetries) {
  settings_->PostIsEncrypt = true;
  settings_->PostContentType = "application/json; charset=utf-8";
  MainEntry::HttpRetry(2);
  // The wait of a second before the third attempt carries the clock from 7.9 past 8. An envelope
  // built anew for that attempt would have a "t" of 8 and a different sign, and the comparison of
  // the bodies would fail.
  MainEntry::HttpRetryInterval(1);
  server_->SetResponse("POST", "/api/login", 200, R"({"code":0})");
  server_->SetFault("/api/login", PathFault{.failFirst = 2, .failStatus = 502});
  Time::Step(7.9);  // the envelope's "t" counts whole seconds of unscaled time
  LogCapture capture;
  Outcome outcome;
  const std::string body = R"({"user":"alice","password":"hunter2"})";
  Take()->Post(server_->Url("api/login"), body, Record(outcome));
  ASSERT_TRUE(RunToCallback(outcome, capture, nullptr, ""));
  EXPECT_FALSE(outcome.args.HasError);
  EXPECT_EQ(outcome.args.Value, R"({"code":0})");

  auto sent = server_->RequestsFor("/api/login");
  ASSERT_EQ(sent.size(), 3u);
  for (const auto& r : sent) {
    EXPECT_EQ(r.body, sent[0].body);  // the same bytes every time
    EXPECT_EQ(r.Header("Content-Type"), "application/json; charset=utf-8");
  }
  // The ordered variant keeps the keys as they stand in the text; the plain json type would sort
  // them and hide a changed order.
  auto envelope = nlohmann::ordered_json::parse(sent[0].body);
  std::vector<std::string> names;
  for (const auto& item : envelope.items()) names.push_back(item.key());
  EXPECT_EQ(names,
            (std::vector<std::string>{"value", "deviceIdentifier", "deviceModel", "sign", "t"}));
  EXPECT_EQ(envelope["value"], body);
  EXPECT_EQ(envelope["t"], 7);
  EXPECT_EQ(envelope["deviceIdentifier"], DeviceUtil::DeviceIdentifier());
  EXPECT_EQ(envelope["deviceModel"], DeviceUtil::DeviceModel());
  // The sign is the MD5 of "t", a colon and the device identifier. The body is not part of it.
  EXPECT_EQ(envelope["sign"], EncryptUtil::Md5("7:" + DeviceUtil::DeviceIdentifier()));
  EXPECT_EQ(envelope["sign"].get<std::string>().size(), 32u);
  EXPECT_NE(sent[0].body.find("\n  \"value\""), std::string::npos);  // indented JSON
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("hunter2"), std::string::npos);
  EXPECT_TRUE(
      capture.Contains(LogType::Log, "Post请求:" + server_->Url("api/login") + ", 2次重试==>>["));
}

TEST_F(HttpRoutineTest, BlankPostBodyGoesWithoutBodyContentTypeOrEnvelope) {
  // Signing and a content type are both switched on, so their absence below comes from the blank
  // body and not from the settings.
  settings_->PostIsEncrypt = true;
  settings_->PostContentType = "application/json";
  server_->SetResponse("POST", "/api/ping", 200, "");
  LogCapture capture;
  Outcome outcome;
  Take()->Post(server_->Url("api/ping"), " \t\r\n", Record(outcome));
  ASSERT_TRUE(RunToCallback(outcome, capture, nullptr, ""));
  EXPECT_FALSE(outcome.args.HasError);
  auto sent = server_->RequestsFor("/api/ping");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_TRUE(sent[0].body.empty());
  EXPECT_TRUE(sent[0].Header("Content-Type").empty());
  // An empty answer has no result line.
  EXPECT_FALSE(capture.Contains(LogType::Log, "WebAPI回调:"));
}

TEST_F(HttpRoutineTest, BodiesAreLoggedInFullOnlyWithTheDebugSetting) {
  HttpRoutine::LogBodies(true);
  server_->SetResponse("POST", "/api/echo", 200, R"({"echo":1})");
  LogCapture capture;
  Outcome outcome;
  Take()->Post(server_->Url("api/echo"), R"({"q":"visible"})", Record(outcome));
  ASSERT_TRUE(RunToCallback(outcome, capture, nullptr, ""));
  // The switch is static and outlives the test, and other tests here rely on bodies staying out of
  // the log.
  HttpRoutine::LogBodies(false);
  EXPECT_TRUE(capture.Contains(LogType::Log, R"(==>>{"q":"visible"})"));
  // The answer is logged inside a JSON string, so its quotes carry backslashes, while the request
  // body above is logged as it was sent.
  EXPECT_TRUE(capture.Contains(LogType::Log, R"(\"echo\":1)"));
}

TEST_F(HttpRoutineTest, AStalledAttemptTimesOutAfterFiveSeconds) {
  // Without retries the time measured is that of a single attempt.
  MainEntry::HttpRetry(0);
  folder_.Write("www/slow", std::string(1000, 's'));
  server_->SetFault("/slow", PathFault{.stallAfter = 10, .stallMs = 8000});
  LogCapture capture;
  Outcome outcome;
  const auto start = std::chrono::steady_clock::now();
  Take()->Get(server_->Url("slow"), Record(outcome));
  ASSERT_TRUE(RunToCallback(outcome, capture, nullptr, ""));
  const auto took = std::chrono::steady_clock::now() - start;
  // The upper bound lies below the server's stall of 8 seconds, so the attempt was ended by the
  // client's own limit and not by the server going on. The lower bound leaves a tenth of a second
  // for inexact timers.
  EXPECT_GE(took, std::chrono::milliseconds(4900));
  EXPECT_LT(took, std::chrono::milliseconds(7500));
  EXPECT_TRUE(outcome.args.HasError);
  EXPECT_FALSE(outcome.args.Value.empty());
}

}  // namespace
