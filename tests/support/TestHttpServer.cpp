#include "support/TestHttpServer.h"
#include "platform/os/ExclusivePort.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

// cpp-httplib comes as a library built without ThreadSanitizer, which then
// misreads the hand-over of buffers between its worker threads; races inside
// it are not ours to find. (Only binaries with this server are affected.)
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }

namespace Net::Test {
namespace {

bool SameAscii(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has. The casts matter too: tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// One "bytes=a-b" range over a file of `size` bytes. False when the header
// is absent or not a single range we understand (then the whole file goes).
// `satisfiable` is false for a start at or past the end.
bool ParseRange(const std::string& header, std::int64_t size, std::int64_t& first,
                std::int64_t& last, bool& satisfiable) {
  if (!header.starts_with("bytes=")) return false;
  std::string spec = header.substr(6);
  if (spec.find(',') != std::string::npos) return false;
  auto dash = spec.find('-');
  if (dash == std::string::npos) return false;
  std::string a = spec.substr(0, dash), b = spec.substr(dash + 1);
  auto digits = [](const std::string& s) {
    // At most 18 digits pass, so stoll cannot overflow a 64-bit value.
    return !s.empty() && s.size() < 19 && std::all_of(s.begin(), s.end(), ::isdigit);
  };
  satisfiable = true;
  // Without a start the number counts back from the end: for 1000 bytes, "bytes=-200" gives 800 to
  // 999, and "bytes=-5000" is clamped to start at 0. "bytes=-0" asks for nothing and is
  // unsatisfiable.
  if (a.empty()) {
    if (!digits(b)) return false;
    std::int64_t n = std::stoll(b);
    if (n == 0) {
      satisfiable = false;
      return true;
    }
    first = std::max<std::int64_t>(0, size - n);
    last = size - 1;
  } else {
    if (!digits(a) || (!b.empty() && !digits(b))) return false;
    first = std::stoll(a);
    // An open or too large end becomes the last byte: for 1000 bytes, "900-" and "900-2000" both
    // end at 999.
    last = b.empty() ? size - 1 : std::min<std::int64_t>(std::stoll(b), size - 1);
    if (b.size() && std::stoll(b) < first) return false;
  }
  // An empty file can satisfy no range, not even a suffix one.
  if (first >= size || size == 0) satisfiable = false;
  return true;
}

}  // namespace

std::string RequestRecord::Header(std::string_view name) const {
  // The first match wins when a header was sent more than once.
  for (const auto& [key, value] : headers)
    if (SameAscii(key, name)) return value;
  return {};
}

// The faults of one request, copied out of the shared state under lock_. The body is then sent
// without the lock, and a later SetFault or ClearFaults does not change an answer already under
// way. A negative offset means off, since 0 is a real position.
struct TestHttpServer::Plan {
  int failStatus = 0;
  std::int64_t cutAfter = -1;
  std::int64_t stallAfter = -1;
  int stallMs = 0;
  std::int64_t throttle = 0;
  bool ignoreRange = false;
  bool rangeFromZero = false;
  std::int64_t corruptAt = -1;
};

// Counts one answer as active until its last byte is about to go out (or
// it ends early), so a client that saw the whole answer never overlaps it.
struct TestHttpServer::Active {
  explicit Active(TestHttpServer& s) : server(s) { server.Enter(); }
  ~Active() { Done(); }
  void Done() {
    // Done may be called several times for one answer, by the provider, the library's completion
    // callback and the destructor; the exchange lets just the first of them lower the count.
    if (!left.exchange(true)) server.Leave();
  }
  TestHttpServer& server;
  std::atomic<bool> left{false};
};

TestHttpServer::TestHttpServer(std::filesystem::path root, int keepAliveSeconds)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
  // The library sends HEAD requests to the Get handlers as well, so HEAD needs no registration of
  // its own.
  server_->Get(R"(/.*)", handler);
  server_->Post(R"(/.*)", handler);
  server_->Put(R"(/.*)", handler);
  server_->set_keep_alive_max_count(100);
  server_->set_keep_alive_timeout(keepAliveSeconds);
  server_->set_socket_options([](socket_t s) { Net::Os::ExclusivePortOptions(s); });
  // Binding happens before the thread starts, so port_ is final when the constructor returns and a
  // failed bind throws with no thread to join.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
  // listen_after_bind blocks until the server is stopped, hence a thread of its own.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the accept loop runs, so do not hand out a
  // server that could not be stopped.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::Stop() {
  {
    std::lock_guard guard(lock_);
    // stopping_ is set and announced before the join, so that stalled and throttled answers wake
    // up and end; otherwise the join would wait out their sleeps. A second call finds no joinable
    // thread and returns.
    stopping_ = true;
  }
  changed_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string TestHttpServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string TestHttpServer::Url(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  return BaseUrl() + std::string(path);
}

void TestHttpServer::SetFault(const std::string& path, PathFault fault) {
  std::lock_guard guard(lock_);
  // A new FaultState replaces the old one, so setting a fault again restarts its counts.
  faults_[path] = FaultState{fault};
}

void TestHttpServer::ClearFaults() {
  std::lock_guard guard(lock_);
  // Fixed answers set with SetResponse stay in force.
  faults_.clear();
}

void TestHttpServer::SetResponse(const std::string& method, const std::string& path, int status,
                                 std::string body, std::string contentType) {
  std::lock_guard guard(lock_);
  fixed_[{method, path}] = Fixed{status, std::move(body), std::move(contentType)};
}

std::vector<RequestRecord> TestHttpServer::Requests() const {
  std::lock_guard guard(lock_);
  // Returned as a copy, because server threads may append to the log while the test reads it.
  return log_;
}

std::vector<RequestRecord> TestHttpServer::RequestsFor(std::string_view path) const {
  std::lock_guard guard(lock_);
  std::vector<RequestRecord> found;
  for (const auto& record : log_)
    if (record.path == path) found.push_back(record);
  return found;
}

int TestHttpServer::CountFor(std::string_view path) const {
  std::lock_guard guard(lock_);
  return static_cast<int>(
      std::count_if(log_.begin(), log_.end(), [&](const auto& r) { return r.path == path; }));
}

std::int64_t TestHttpServer::BytesServed(std::string_view path) const {
  std::lock_guard guard(lock_);
  auto it = served_.find(path);
  return it == served_.end() ? 0 : it->second;
}

bool TestHttpServer::WaitFor(const std::function<bool()>& pred,
                             std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock guard(lock_);
  while (true) {
    // pred runs without the lock because it will usually call accessors such as CountFor, which
    // take lock_ themselves; the mutex is not recursive.
    guard.unlock();
    if (pred()) return true;
    guard.lock();
    if (changed_.wait_until(guard, deadline) == std::cv_status::timeout) {
      guard.unlock();
      return pred();
    }
  }
}

int TestHttpServer::ActiveRequests() const {
  std::lock_guard guard(lock_);
  return active_;
}

int TestHttpServer::PeakConcurrency() const {
  std::lock_guard guard(lock_);
  return peak_;
}

void TestHttpServer::ResetLog() {
  std::lock_guard guard(lock_);
  log_.clear();
  served_.clear();
  // Requests still being answered count towards the new peak, so it starts at their number and not
  // at 0.
  peak_ = active_;
}

void TestHttpServer::Enter() {
  std::lock_guard guard(lock_);
  peak_ = std::max(peak_, ++active_);
}

void TestHttpServer::Leave() {
  {
    std::lock_guard guard(lock_);
    --active_;
  }
  changed_.notify_all();
}

void TestHttpServer::AddServed(const std::string& path, std::int64_t n) {
  {
    std::lock_guard guard(lock_);
    served_[path] += n;
  }
  changed_.notify_all();
}

bool TestHttpServer::SleepFor(std::chrono::milliseconds duration) {
  std::unique_lock guard(lock_);
  // Returns true after the full duration and false when the server is stopping. changed_ is also
  // notified for log entries and body pieces; the predicate keeps those from cutting the sleep
  // short.
  return !changed_.wait_for(guard, duration, [this] { return stopping_; });
}

std::size_t TestHttpServer::Log(const httplib::Request& req) {
  RequestRecord record;
  record.method = req.method;
  record.path = req.path;
  record.range = req.get_header_value("Range");
  for (const auto& [name, value] : req.headers) record.headers.emplace_back(name, value);
  record.body = req.body;
  record.at = std::chrono::steady_clock::now();
  // The caller gets an index and not a reference, since a later push_back may move the records.
  std::size_t index;
  {
    std::lock_guard guard(lock_);
    index = log_.size();
    log_.push_back(std::move(record));
  }
  changed_.notify_all();
  return index;
}

void TestHttpServer::SetStatus(std::size_t logIndex, int status) {
  std::lock_guard guard(lock_);
  if (logIndex < log_.size()) log_[logIndex].status = status;
}

void TestHttpServer::Handle(const httplib::Request& req, httplib::Response& res) {
  // The library would slice the answer by the request's Range on its own
  // (and keep a 200 status); this server decides about ranges itself. The
  // request object is not const where the library made it.
  const_cast<httplib::Request&>(req).ranges.clear();
  // Logging comes before any fault is applied, so requests answered with a fault status are in the
  // log too; the status stays 0 until SetStatus fills it in.
  const std::size_t index = Log(req);

  Plan plan;
  std::optional<Fixed> fixed;
  {
    std::lock_guard guard(lock_);
    auto it = faults_.find(req.path);
    if (it != faults_.end()) {
      FaultState& state = it->second;
      const PathFault& f = state.fault;
      // seen is raised before the comparison: with failFirst 2, requests 1 and 2 fail and the
      // third passes.
      ++state.seen;
      if (state.seen <= f.failFirst) plan.failStatus = f.failStatus;
      // A cut is used up when it is planned, whether or not the answer gets that far: a request
      // that also gets a fault status, or whose body is shorter than cutAfter, still counts.
      // Stalls and corruption are counted the same way.
      if (f.cutAfter >= 0 && (f.cutTimes < 0 || state.cut < f.cutTimes)) {
        plan.cutAfter = f.cutAfter;
        ++state.cut;
      }
      if (f.stallAfter >= 0 && (f.stallTimes < 0 || state.stalled < f.stallTimes)) {
        plan.stallAfter = f.stallAfter;
        plan.stallMs = f.stallMs;
        ++state.stalled;
      }
      if (f.corruptAt >= 0 && (f.corruptTimes < 0 || state.corrupted < f.corruptTimes)) {
        plan.corruptAt = f.corruptAt;
        ++state.corrupted;
      }
      plan.throttle = f.throttleBytesPerSecond;
      plan.ignoreRange = f.ignoreRange;
      plan.rangeFromZero = f.rangeFromZero;
    }
    auto fx = fixed_.find({req.method, req.path});
    if (fx != fixed_.end()) fixed = fx->second;
  }

  // A fault status goes before a fixed answer, and a fixed answer before a file. Cuts, stalls,
  // throttling and corruption act in the provider alone, so they leave the first two kinds
  // untouched.
  if (plan.failStatus != 0) {
    Active active(*this);
    res.status = plan.failStatus;
    res.set_content("fault", "text/plain");
    SetStatus(index, res.status);
    return;
  }
  if (fixed) {
    // This Active ends when Handle returns, so it covers preparing the answer and not sending it.
    Active active(*this);
    res.status = fixed->status;
    res.set_content(fixed->body, fixed->contentType);
    SetStatus(index, res.status);
    return;
  }
  if (req.method != "GET" && req.method != "HEAD") {
    res.status = 405;
    SetStatus(index, res.status);
    return;
  }
  ServeFile(req, res, index, plan);
}

void TestHttpServer::ServeFile(const httplib::Request& req, httplib::Response& res,
                               std::size_t logIndex, const Plan& plan) {
  namespace fs = std::filesystem;
  // relative_path drops the leading slash. With it, root_ / "/a.bin" would be just "/a.bin", since
  // an absolute right side replaces the left.
  fs::path relative = fs::path(req.path).relative_path();
  for (const auto& part : relative)
    if (part == "..") {
      res.status = 403;
      SetStatus(logIndex, res.status);
      return;
    }
  const fs::path file = root_ / relative;
  std::error_code ec;
  // With the error_code a failed lookup does not throw and ends as 404, as do folders.
  if (!fs::is_regular_file(file, ec)) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    SetStatus(logIndex, res.status);
    return;
  }
  auto content = std::make_shared<std::string>();
  {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    *content = buffer.str();
  }
  const std::int64_t size = static_cast<std::int64_t>(content->size());

  std::int64_t first = 0, last = size - 1;
  bool satisfiable = true;
  const std::string range = req.get_header_value("Range");
  // Under ignoreRange the header is not even parsed, so a start past the end also gets 200 and the
  // whole file.
  const bool ranged = !plan.ignoreRange && ParseRange(range, size, first, last, satisfiable);
  if (ranged && !satisfiable) {
    res.status = 416;
    res.set_header("Content-Range", "bytes */" + std::to_string(size));
    SetStatus(logIndex, res.status);
    return;
  }
  // This comes after the 416 check, so a start past the end is still refused.
  if (ranged && plan.rangeFromZero) {
    first = 0;
    last = size - 1;
  }
  res.status = ranged ? 206 : 200;
  if (ranged)
    res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                        "/" + std::to_string(size));
  res.set_header("Accept-Ranges", "bytes");
  SetStatus(logIndex, res.status);
  const std::int64_t length = size == 0 ? 0 : last - first + 1;
  // HEAD and empty bodies end here with just headers; they create no Active and do not show in the
  // concurrency counts.
  if (req.method == "HEAD" || length == 0) {
    res.set_header("Content-Length", std::to_string(length));
    return;
  }

  // The provider runs after ServeFile has returned, so it shares ownership of the content and the
  // Active and holds copies of the plan and the path.
  auto active = std::make_shared<Active>(*this);
  const std::string path = req.path;
  res.set_content_provider(
      static_cast<std::size_t>(length), "application/octet-stream",
      [this, content, active, plan, first, length, path](std::size_t offset, std::size_t,
                                                         httplib::DataSink& sink) {
        // offset counts from the start of this body, so the position in the file is first + at.
        const std::int64_t at = static_cast<std::int64_t>(offset);
        std::int64_t chunk = std::min<std::int64_t>(length - at, 64 * 1024);
        // Throttling sends a fiftieth of the rate and then sleeps 20 ms: 100000 bytes per second
        // become pieces of 2000. The minimum of 1 keeps rates below 50 moving.
        if (plan.throttle > 0)
          chunk = std::min<std::int64_t>(chunk, std::max<std::int64_t>(1, plan.throttle / 50));
        bool endAfter = false;
        // limit is the nearer of the cut and the stall, in body bytes. With cutAfter 100000 and a
        // longer body, the first piece is 65536 bytes, the second is trimmed to 34464, and the
        // answer ends there. A limit beyond the body's length is never reached.
        std::int64_t limit = -1;
        if (plan.cutAfter >= 0) limit = plan.cutAfter;
        if (plan.stallAfter >= 0 && (limit < 0 || plan.stallAfter < limit)) limit = plan.stallAfter;
        if (limit >= 0 && at + chunk >= limit) {
          chunk = std::max<std::int64_t>(0, limit - at);
          endAfter = true;
        }
        std::string piece =
            content->substr(static_cast<std::size_t>(first + at), static_cast<std::size_t>(chunk));
        // corruptAt is a file offset, unlike the cut and the stall: for a range starting at 100,
        // corruptAt 150 flips byte 50 of the body.
        if (plan.corruptAt >= first + at && plan.corruptAt < first + at + chunk)
          piece[static_cast<std::size_t>(plan.corruptAt - first - at)] ^= 0xFF;
        if (at + chunk == length) active->Done();
        if (chunk > 0) {
          if (!sink.write(piece.data(), piece.size())) {
            active->Done();
            return false;
          }
          // Counted after the write succeeded, so BytesServed leaves out a piece the sink refused.
          AddServed(path, chunk);
        }
        if (endAfter) {
          // When cut and stall fall on the same byte, the stall happens first and the connection
          // closes after it.
          if (plan.stallAfter >= 0 && limit == plan.stallAfter)
            SleepFor(std::chrono::milliseconds(plan.stallMs));
          active->Done();
          return false;  // the library closes the connection mid-body
        }
        // A false result means Stop was called; ending the body here spares its join the rest of a
        // slow transfer.
        if (plan.throttle > 0 && !SleepFor(std::chrono::milliseconds(20))) {
          active->Done();
          return false;
        }
        return true;
      },
      [active](bool) { active->Done(); });
}

}  // namespace Net::Test
