#include "LoadRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>

#include "core/log/NDebug.h"
#include "network/client/TcpClientTest.h"
#include "network/client/UdpClientTest.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Load {

namespace {

constexpr std::size_t kKeptErrors = 10;

// Error lines logged while it lives, repeats counted but kept once.
class ErrorLines {
 public:
  ErrorLines() {
    handler_ = Event::NDebug::LogAction([this](const std::string& line) {
      std::lock_guard lock(lock_);
      ++count_;
      if (lines_.size() < kKeptErrors &&
          std::find(lines_.begin(), lines_.end(), line) == lines_.end())
        lines_.push_back(line);
    });
    Event::NDebug::AddLogErrorHandle(handler_);
  }
  ~ErrorLines() { Event::NDebug::RemoveLogErrorHandle(handler_); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  void Note(const std::string& line) { handler_(line); }
  void MoveInto(LoadOutcome& outcome) {
    std::lock_guard lock(lock_);
    outcome.errors = lines_;
    outcome.errorCount = count_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> lines_;
  std::int64_t count_ = 0;
  Event::NDebug::LogAction handler_;
};

// What the once-a-second reports hand the waiting run.
class Progress {
 public:
  Progress(std::ostream& out, bool inPlace, std::int32_t clients)
      : out_(out), inPlace_(inPlace), clients_(clients) {}

  void Add(LoadSample sample) {
    std::lock_guard lock(lock_);
    sample.second = static_cast<std::int32_t>(stats_.Samples().size()) + 1;
    stats_.Add(sample);
    out_ << (inPlace_ ? "\r" : "") << LoadStats::ProgressLine(sample, clients_)
         << (inPlace_ ? "\x1b[K" : "\n") << std::flush;
    changed_.notify_all();
  }
  // Until `seconds` reports came or `done` says the run ended.
  template <typename Done>
  void WaitFor(std::int32_t seconds, Done done) {
    std::unique_lock lock(lock_);
    while (static_cast<std::int32_t>(stats_.Samples().size()) < seconds && !done())
      changed_.wait_for(lock, std::chrono::milliseconds(50));
  }
  LoadStats Stats() {
    std::lock_guard lock(lock_);
    if (inPlace_ && !stats_.Samples().empty()) out_ << "\n";
    return stats_;
  }

 private:
  std::ostream& out_;
  const bool inPlace_;
  const std::int32_t clients_;
  std::mutex lock_;
  std::condition_variable changed_;
  LoadStats stats_;
};

template <typename TClient>
void Drive(const LoadOptions& options, std::uint16_t port, Progress& progress,
           LoadOutcome& outcome) {
  // The UDP test clients count the bytes they receive; the TCP worker reads
  // past that count, so for TCP the tool adds up the bodies handled instead.
  constexpr bool countsReceive = std::is_same_v<TClient, Client::UdpClientTest>;
  auto bodiesBack = std::make_shared<std::atomic<std::int64_t>>(0);
  auto onInit = [bodiesBack](TClient& client) {
    if constexpr (!countsReceive)
      client.OnReceiveDataHandle.Add(
          [bodiesBack](const Share::RPCModel& model) { bodiesBack->fetch_add(model.count); });
  };
  auto fpsAct = [bodiesBack, &progress](const std::vector<std::shared_ptr<TClient>>& clients) {
    LoadSample sample;
    for (const auto& client : clients) {
      if (client->Connected()) ++sample.connected;
      sample.messagesOut += client->sendNum();
      sample.messagesBack += client->fps.load();
      sample.bytesOut += client->sendSize();
      if constexpr (countsReceive) sample.bytesBack += client->revdSize();
    }
    if constexpr (!countsReceive) sample.bytesBack = bodiesBack->exchange(0);
    progress.Add(sample);
  };
  auto run = TClient::StartTesting("127.0.0.1", port, options.clients, options.size,
                                   options.interval, onInit, fpsAct, nullptr);
  const auto finished = run->Finished();
  progress.WaitFor(options.seconds, [&] { return finished->IsCompleted(); });
  run->Source().request_stop();
  // The run closes its clients 100 ms after the stop; each close may wait.
  const auto ended = finished->Wait(std::chrono::minutes(5));
  outcome.clientsMade = static_cast<std::int32_t>(run->Clients().size());
  outcome.setupFailed = !ended.has_value() || !*ended;
}

}  // namespace

LoadOutcome RunLoad(const LoadOptions& options, std::ostream& out, bool inPlace,
                    const ServerStart& startServer) {
  LoadOutcome outcome;
  ErrorLines errors;
  Progress progress(out, inPlace, options.clients);
  out << "load: " << TransportName(options.transport) << ", " << options.clients << " clients, "
      << options.seconds << " s, " << options.size << " bytes every " << options.interval << " ms\n"
      << std::flush;
  try {
    RunningServer server = startServer(options.transport);
    try {
      if (options.transport == Transport::Tcp)
        Drive<Client::TcpClientTest>(options, server.port, progress, outcome);
      else
        Drive<Client::UdpClientTest>(options, server.port, progress, outcome);
    } catch (...) {
      server.stop();
      throw;
    }
    server.stop();
  } catch (const std::exception& e) {
    errors.Note(Rt::Describe(e));
    outcome.setupFailed = true;
  }
  outcome.stats = progress.Stats();
  errors.MoveInto(outcome);

  const auto& samples = outcome.stats.Samples();
  const bool allConnected = !outcome.setupFailed && outcome.clientsMade == options.clients &&
                            !samples.empty() && samples.back().connected == options.clients;
  const bool cameBack = outcome.stats.MessagesBack().total > 0;
  outcome.exitCode = allConnected && cameBack ? 0 : 1;

  out << outcome.stats.Summary(options.clients);
  out << "  errors: " << outcome.errorCount << "\n";
  for (const auto& line : outcome.errors) out << "    " << line << "\n";
  if (!allConnected)
    out << "failed: " << outcome.clientsMade << " of " << options.clients << " clients made, "
        << (samples.empty() ? 0 : samples.back().connected) << " connected at the end\n";
  else if (!cameBack)
    out << "failed: no message came back\n";
  out << std::flush;
  return outcome;
}

}  // namespace Net::Load
