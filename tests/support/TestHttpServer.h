// An HTTP resource server for tests (the launcher's downloads, the
// engine's web requests, libcurl transfers), run inside the test
// process on 127.0.0.1 with an ephemeral port (cpp-httplib underneath).
//
// It serves the files under a root folder by GET (and HEAD), with single
// byte ranges ("Range: bytes=N-", "bytes=N-M", "bytes=-N") answered 206 with
// Content-Range, and 416 with "bytes */size" for a start past the end.
// Fixed answers can be set per method and path (for POST endpoints). Per
// path, faults can be injected: fail the first k requests with a status, cut
// the connection after K body bytes, throttle, stall, ignore Range (answer
// 200 with the whole file), answer a Range request with a 206 that starts at
// 0, or flip one byte of the file in what is sent.
//
// Every request is logged (method, path, Range, headers, body, the status
// answered), and the server tracks how many requests are being answered at
// once and the peak of that count.
//
// Thread safe: the server's own threads answer requests while a test sets
// faults and reads the log.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Net::Test {

// Faults of one path. Counts are per path and start at the SetFault call.
struct PathFault {
  // The first failFirst requests are answered with failStatus and no body.
  int failFirst = 0;
  int failStatus = 503;
  // After cutAfter body bytes the connection is closed, for the next
  // cutTimes requests (-1: every request).
  std::int64_t cutAfter = -1;
  int cutTimes = 1;
  // After stallAfter body bytes nothing more is sent for stallMs, then the
  // connection is closed; for the next stallTimes requests (-1: all).
  std::int64_t stallAfter = -1;
  int stallMs = 3000;
  int stallTimes = 1;
  // Body bytes per second; 0 sends at full speed.
  std::int64_t throttleBytesPerSecond = 0;
  // Answer a Range request with 200 and the whole file.
  bool ignoreRange = false;
  // Answer a Range request with a 206 of the whole file from offset 0.
  bool rangeFromZero = false;
  // The byte at this file offset is sent inverted (corruptTimes responses,
  // -1: all).
  std::int64_t corruptAt = -1;
  int corruptTimes = -1;
};

struct RequestRecord {
  std::string method;
  std::string path;
  std::string range;  // the Range header as sent; empty without one
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int status = 0;  // what the server answered
  std::chrono::steady_clock::time_point at;

  std::string Header(std::string_view name) const;  // case-insensitive; empty if absent
};

class TestHttpServer {
 public:
  // Serves `root`; starts listening at once. An idle kept-alive connection
  // is closed after keepAliveSeconds; Stop waits that long for one a client
  // still holds, so tests keep the default 0 (connections are still reused
  // by requests that follow at once).
  explicit TestHttpServer(std::filesystem::path root, int keepAliveSeconds = 0);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:{port}/"
  std::string BaseUrl() const;
  // BaseUrl() followed by the path without its leading slash.
  std::string Url(std::string_view path) const;
  const std::filesystem::path& Root() const { return root_; }

  // Paths are URL paths with their leading slash ("/game/a.bin").
  void SetFault(const std::string& path, PathFault fault);
  void ClearFaults();
  // A fixed answer to `method` on `path`; faults of the path still apply
  // (failFirst).
  void SetResponse(const std::string& method, const std::string& path, int status, std::string body,
                   std::string contentType = "application/json");

  std::vector<RequestRecord> Requests() const;
  std::vector<RequestRecord> RequestsFor(std::string_view path) const;
  int CountFor(std::string_view path) const;
  // Body bytes written so far for the path, over all its requests.
  std::int64_t BytesServed(std::string_view path) const;
  // Blocks until pred() holds (checked whenever a request or body chunk is
  // logged) or the timeout passes; returns pred().
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const;
  int ActiveRequests() const;
  int PeakConcurrency() const;
  // Forgets the log, the byte counts and the peak.
  void ResetLog();

  // Stops answering and joins the server's threads; also done by the
  // destructor. Stalled answers end at once.
  void Stop();

 private:
  struct FaultState {
    PathFault fault;
    int seen = 0;
    int cut = 0;
    int stalled = 0;
    int corrupted = 0;
  };
  struct Fixed {
    int status;
    std::string body;
    std::string contentType;
  };
  struct Plan;
  struct Active;

  void Handle(const httplib::Request& req, httplib::Response& res);
  void ServeFile(const httplib::Request& req, httplib::Response& res, std::size_t logIndex,
                 const Plan& plan);
  std::size_t Log(const httplib::Request& req);
  void SetStatus(std::size_t logIndex, int status);
  void Enter();
  void Leave();
  void AddServed(const std::string& path, std::int64_t n);
  bool SleepFor(std::chrono::milliseconds duration);

  std::filesystem::path root_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::string, FaultState> faults_;
  std::map<std::pair<std::string, std::string>, Fixed> fixed_;
  std::vector<RequestRecord> log_;
  std::map<std::string, std::int64_t, std::less<>> served_;
  int active_ = 0;
  int peak_ = 0;
};

}  // namespace Net::Test
