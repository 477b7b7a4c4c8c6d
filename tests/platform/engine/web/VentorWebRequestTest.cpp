/*
 * Runs web requests against a local test server that serves a temporary folder and can be told to
 * fail, cut, slow down or stall chosen paths. SendWebRequest starts a transfer and returns; the
 * tests then alternate WebRequestPump::Poll and PlayerLoop::RunFrame until isDone, and read the
 * result, headers and bytes. Between them they cover success, each kind of failure, upload,
 * time-out, taking the buffer and disposal. A request object can be sent once.
 */
#include "platform/engine/VentorWebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/WebRequestPump.h"
#include "platform/runtime/Exceptions.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

using Net::Test::PathFault;
using Net::Test::TestHttpServer;
using VentorEngine::VentorWebRequest;
using Result = VentorEngine::VentorWebRequest::Result;

class VentorWebRequestTest : public ::testing::Test {
 protected:
  // A new server for each test, so faults and logged requests do not carry over.
  void SetUp() override { server_ = std::make_unique<TestHttpServer>(root_.Path()); }
  void TearDown() override { server_.reset(); }
  void Write(const std::string& name, const std::string& content) { root_.Write(name, content); }
  // Engine frames until the request is done, bounded in time.
  static bool RunUntilDone(const VentorWebRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The 15 s limit makes a request that never finishes return false, which callers assert on,
    // instead of hanging the test run.
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
      VentorEngine::WebRequestPump::Poll(20);
      VentorEngine::PlayerLoop::RunFrame();
    }
    return request.isDone();
  }

  Net::Test::TempFolder root_{"web"};
  // Declared after root_, so it is destroyed first and never outlives the folder it serves.
  std::unique_ptr<TestHttpServer> server_;
};

TEST_F(VentorWebRequestTest, GetFillsTheBufferAndHeadersInPlayerLoopFrames) {
  const std::string content(150000, 'q');
  Write("pkg.bin", content);
  auto request = VentorWebRequest::Get(server_->Url("pkg.bin"));
  request->SetRequestHeader("Range", "bytes=100-");
  request->timeout(5);
  request->SendWebRequest();
  // Sending does not wait for the answer, so the request is still open here.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), Result::InProgress);
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->error(), "");
  // The range leaves out the first 100 of 150000 bytes, so the answer is a partial one, 206, with
  // 149900 bytes.
  EXPECT_EQ(request->responseCode(), 206);
  EXPECT_EQ(request->downloadedBytes(), content.size() - 100);
  // The lower-case name must find the header too, as HTTP header names ignore case.
  EXPECT_EQ(request->GetResponseHeader("content-range"), "bytes 100-149999/150000");
  EXPECT_EQ(request->GetResponseHeaders().at("Content-Length"),
            std::to_string(content.size() - 100));
  EXPECT_EQ(request->text(), content.substr(100));
  EXPECT_EQ(server_->RequestsFor("/pkg.bin").at(0).range, "bytes=100-");
  EXPECT_THROW(request->SendWebRequest(), Net::Rt::InvalidOperationException);
}

TEST_F(VentorWebRequestTest, TakeDataMovesTheBufferOutOnlyOnceDone) {
  const std::string content(200000, 't');
  Write("take.bin", content);
  // At this rate 200000 bytes take about 0.2 s, which leaves time to look at the request half-way.
  server_->SetFault("/take.bin", PathFault{.throttleBytesPerSecond = 1000000});
  VentorWebRequest request(server_->Url("take.bin"));
  request.SendWebRequest();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Stops at the first bytes and not at the end: the checks below need a request that has data but
  // is still running.
  while (request.downloadedBytes() == 0 && std::chrono::steady_clock::now() < deadline) {
    VentorEngine::WebRequestPump::Poll(20);
    VentorEngine::PlayerLoop::RunFrame();
  }
  ASSERT_FALSE(request.isDone());
  const auto arrived = request.downloadedBytes();
  EXPECT_TRUE(request.TakeData().empty());  // still running: the buffer stays
  // The count may have grown since, but a drop would mean that TakeData had removed bytes from a
  // running request.
  EXPECT_GE(request.downloadedBytes(), arrived);

  ASSERT_TRUE(RunUntilDone(request));
  const auto bytes = request.TakeData();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  // The count follows the buffer, so it falls to 0 once the data is taken.
  EXPECT_EQ(request.downloadedBytes(), 0u);
  EXPECT_TRUE(request.TakeData().empty());
}

TEST_F(VentorWebRequestTest, ResultsAndErrorTextsByKindOfFailure) {
  Write("cut.bin", std::string(100000, 'c'));
  // The connection ends after 10 of 100000 bytes, so the transfer fails although an answer had
  // begun.
  server_->SetFault("/cut.bin", PathFault{.cutAfter = 10});
  server_->SetFault("/busy", PathFault{.failFirst = 1, .failStatus = 503});
  // The file exists, so the 503 comes from the fault and not from a missing path.
  Write("busy", "x");
  struct Case {
    const char* what;
    std::string url;
    Result result;
    std::string error;  // exact text, or empty to require any text
  } cases[] = {
      {"missing file", server_->Url("nothing.bin"), Result::ProtocolError,
       "HTTP/1.1 404 Not Found"},
      {"server fault", server_->Url("busy"), Result::ProtocolError,
       "HTTP/1.1 503 Service Unavailable"},
      {"cut connection", server_->Url("cut.bin"), Result::ConnectionError, ""},
      {"refused", "http://127.0.0.1:1/none", Result::ConnectionError, ""},
      {"file scheme off the server", "ftp://127.0.0.1:1/none", Result::ConnectionError, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VentorWebRequest request(c.url);
    request.SendWebRequest();
    ASSERT_TRUE(RunUntilDone(request));
    // An answer with an error status is a ProtocolError; a transfer that could not start or
    // complete is a ConnectionError.
    EXPECT_EQ(request.result(), c.result);
    if (c.error.empty())
      EXPECT_FALSE(request.error().empty());
    else
      EXPECT_EQ(request.error(), c.error);
  }
}

TEST_F(VentorWebRequestTest, PostUploadsTheRawBodyWithItsHeaders) {
  server_->SetResponse("POST", "/api/login", 200, R"({"code":0})");
  VentorWebRequest request(server_->Url("api/login"), "POST");
  request.SetUploadData({'{', '}'});
  request.SetRequestHeader("Content-Type", "application/json");
  request.SendWebRequest();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request.result(), Result::Success);
  EXPECT_EQ(request.text(), R"({"code":0})");
  auto logged = server_->RequestsFor("/api/login");
  // Exactly one request must arrive: a repeated POST would show up here.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].body, "{}");
  EXPECT_EQ(logged[0].Header("Content-Type"), "application/json");
}

TEST_F(VentorWebRequestTest, TimeoutEndsARequestThatStalls) {
  Write("slow.bin", std::string(50000, 's'));
  // The 5 s stall is longer than the time-out but well within the 15 s of RunUntilDone. Without a
  // time-out the request would finish with all 50000 bytes and fail the checks.
  server_->SetFault("/slow.bin", PathFault{.stallAfter = 10, .stallMs = 5000});
  VentorWebRequest request(server_->Url("slow.bin"));
  request.timeout(1);
  // The answer stalls 5 s after 10 bytes and then goes on: only the time-out
  // leaves it at those 10 bytes.
  request.SendWebRequest();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request.result(), Result::ConnectionError);
  EXPECT_EQ(request.downloadedBytes(), 10u);
}

TEST_F(VentorWebRequestTest, DisposeStopsARunningRequestAndReleasesItsBuffer) {
  Write("big.bin", std::string(1 << 20, 'b'));
  // 1048576 bytes at this rate need over 10 s, so the request is still running when it is
  // disposed.
  server_->SetFault("/big.bin", PathFault{.throttleBytesPerSecond = 100000});
  VentorWebRequest request(server_->Url("big.bin"));
  request.SendWebRequest();
  // The count covers the whole pump, so it also relies on earlier tests leaving no request
  // running.
  EXPECT_EQ(VentorEngine::WebRequestPump::Running(), 1);
  request.Dispose();
  // Disposing twice is allowed and changes nothing.
  request.Dispose();
  EXPECT_EQ(VentorEngine::WebRequestPump::Running(), 0);
  // A disposed request counts as done, so a loop waiting on isDone ends.
  EXPECT_TRUE(request.isDone());
  EXPECT_EQ(request.downloadedBytes(), 0u);
  EXPECT_THROW(request.SendWebRequest(), Net::Rt::ObjectDisposedException);
}

}  // namespace
