// One run of the load test (TcpClient::Testing, UdpClient::Testing): a
// setup task creates and connects the test clients one after the other,
// then a reporting task hands the list to fpsAct once a second (on the
// injectable clock) and resets each client's counters, and one worker task
// per block of 1,000 clients drives its block. Cancelling the source ends
// the run: 100 ms later every client is closed.
//
// A TCP run whose client fails to connect ends at once and closes the
// clients made so far (they would otherwise stay connected with nobody to
// drive or close them); a UDP client that fails is logged and left out.
//
// Threads: the run owns its tasks (named threads); the run object is kept
// alive by its setup task until the run ends. The queries are thread safe.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/log/NDebug.h"
#include "core/stream/SharedBytes.h"
#include "network/adapter/IAdapter.h"
#include "platform/os/OpenFileLimit.h"
#include "platform/runtime/AsyncResult.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/NamedThread.h"
#include "platform/runtime/TickCount.h"

namespace Net::Client {

// Clients 0 to 999, 1000 to 1999, ...; the last block ends at clientLen.
struct LoadBlock {
  std::int32_t begin = 0;
  std::int32_t end = 0;
  bool operator==(const LoadBlock&) const = default;

  static std::vector<LoadBlock> Split(std::int32_t clientLen) {
    std::vector<LoadBlock> blocks;
    for (std::int32_t begin = 0; begin < clientLen; begin += 1000)
      blocks.push_back({begin, std::min(begin + 1000, clientLen)});
    return blocks;
  }
};

template <typename TClient>
class LoadTest {
 public:
  using ClientPtr = std::shared_ptr<TClient>;
  using List = std::vector<ClientPtr>;

  struct Options {
    std::string ip;
    std::int32_t port = 0;
    std::int32_t clientLen = 0;
    std::int32_t dataLen = 0;
    std::int32_t millisecondsTimeout = 1000;
    std::function<void(TClient&)> onInit;
    std::function<void(const List&)> fpsAct;
    std::shared_ptr<Adapter::IAdapter> adapter;
    // A failed connect ends the run (TCP) instead of leaving the client out.
    bool endOnConnectFailure = false;
  };
  // Drives one block until the token stops.
  using Worker = std::function<void(const List& block, const System::SharedBytes& data,
                                    std::int32_t millisecondsTimeout, std::stop_token stop)>;

  static std::shared_ptr<LoadTest> Start(Options options, Worker worker) {
    auto run = std::shared_ptr<LoadTest>(new LoadTest(std::move(options), std::move(worker)));
    run->setup_ = Rt::NamedThread("LoadTest", [self = run]() mutable {
      self->Run();
      self.reset();  // the last owner may be this task: the run ends here
    });
    return run;
  }

  ~LoadTest() {
    source_.request_stop();
    finished_->SetResult(false);
  }

  std::stop_source Source() const { return source_; }
  // Worker tasks started (0 until the setup is done).
  std::int32_t WorkerCount() const { return workers_.load(); }
  // Reports handed to fpsAct so far.
  std::int32_t Reports() const { return reports_.load(); }
  // True once a cancelled run has closed its clients; false when the setup
  // ended it.
  std::shared_ptr<Rt::AsyncResult<bool>> Finished() const { return finished_; }
  List Clients() const {
    std::lock_guard lock(lock_);
    return clients_;
  }

 private:
  LoadTest(Options options, Worker worker)
      : options_(std::move(options)), worker_(std::move(worker)) {}

  void Run() {
    // One descriptor per client: past the usual soft limit of 1,024.
    Os::OpenFileLimit::Raise();
    const std::stop_token stop = source_.get_token();
    for (std::int32_t i = 0; i < options_.clientLen && !stop.stop_requested(); ++i) {
      auto client = std::make_shared<TClient>();
      try {
        if (options_.onInit) options_.onInit(*client);
        if (options_.adapter) client->AddAdapter(options_.adapter);
        client->Connect(options_.ip, options_.port);
      } catch (const std::exception& e) {
        Event::NDebug::LogError(Rt::Describe(e));
        if (options_.endOnConnectFailure) {
          client->Close(false, 1000);
          for (const auto& made : Clients()) made->Close(false, 1000);
          finished_->SetResult(false);
          return;
        }
        continue;
      }
      std::lock_guard lock(lock_);
      clients_.push_back(std::move(client));
    }
    const List clients = Clients();
    const auto data =
        System::MakeSharedBytes(static_cast<std::size_t>(std::max(0, options_.dataLen)));
    Rt::NamedThread reporter("LoadTestReport", [this, clients, stop] { Report(clients, stop); });
    std::vector<Rt::NamedThread> workers;
    for (const LoadBlock& block : LoadBlock::Split(static_cast<std::int32_t>(clients.size()))) {
      List part(clients.begin() + block.begin, clients.begin() + block.end);
      workers.emplace_back("LoadTestWorker", [this, part = std::move(part), data, stop] {
        worker_(part, data, options_.millisecondsTimeout, stop);
      });
    }
    workers_.store(static_cast<std::int32_t>(workers.size()));
    while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    reporter.Join();
    for (auto& w : workers) w.Join();
    for (const auto& client : clients) client->Close(false, 1000);
    finished_->SetResult(true);
  }

  void Report(const List& clients, std::stop_token stop) {
    const auto clock = Rt::Clock::Current();
    std::uint32_t next = clock->TickCount() + 1000;
    while (!stop.stop_requested()) {
      if (!Rt::TickReached(clock->TickCount(), next)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      next += 1000;
      try {
        if (options_.fpsAct) options_.fpsAct(clients);
        for (const auto& client : clients) {
          client->NetworkFlowHandler();
          client->fps.store(0);
        }
      } catch (const std::exception& e) {
        Event::NDebug::LogError(Rt::Describe(e));
      }
      reports_.fetch_add(1);
    }
  }

  Options options_;
  Worker worker_;
  std::stop_source source_;
  std::atomic<std::int32_t> workers_{0};
  std::atomic<std::int32_t> reports_{0};
  std::shared_ptr<Rt::AsyncResult<bool>> finished_ = std::make_shared<Rt::AsyncResult<bool>>();
  mutable std::mutex lock_;
  List clients_;
  Rt::NamedThread setup_;
};

}  // namespace Net::Client
