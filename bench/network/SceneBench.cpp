// One scene tick of 1,000 players at 30 ticks/s for 10 s: each player adds
// one operation per tick, and each tick the server collects them, splits
// them into lists of at most 500, encodes each list once and sends it to
// every player. Timed per tick: the scene's update and the flush of every
// player's queues onto the socket (its reliable channel included). The
// players are the load test's UDP clients over loopback, a quarter on each
// of four worker threads, and each must receive every operation the scene
// sent. Beside it, in the same run, an ENet host broadcasts the same list
// bytes, tick for tick, reliably to 1,000 connected peers whose client
// hosts live on the same four threads, each checking every list it gets;
// timed per tick: the broadcast and the flush. Printed: tick work p50 and
// p99 of either side, their ratio, and ticks over the 33 ms budget.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "UdpBenchServer.h"
#include "network/client/UdpClientTest.h"
#include "network/share/NetCmd.h"
#include "network/share/Operation.h"
#include "network/share/OperationList.h"
#include "platform/engine/Debug.h"
#include "platform/os/OpenFileLimit.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
using Net::Share::NetCmd;

constexpr int kPlayers = 1000;
constexpr int kWorkers = 4;
constexpr int kTicks = 300;  // 10 s at 30 ticks/s
constexpr auto kTick = std::chrono::microseconds(33333);
constexpr double kBudgetMs = 33.0;
constexpr auto kSetupLimit = std::chrono::seconds(30);
constexpr auto kDrainLimit = std::chrono::seconds(5);
constexpr std::size_t kOperationBytes = 8;

// The lists one tick encoded, in the order they were sent.
using TickFrames = std::vector<Bytes>;

struct Result {
  std::vector<double> work;  // ms per tick
  std::string fault;         // wrong bytes or a failed setup: no figures
  std::string delivery;      // how much of what was sent the slowest receiver got
  double P(double q) const { return bench::Percentile(work, q); }
  int Overruns() const {
    int n = 0;
    for (double w : work) n += w > kBudgetMs ? 1 : 0;
    return n;
  }
};

// Worker w's share of players 0..n-1.
std::vector<int> Share(int w) {
  std::vector<int> mine;
  for (int i = w; i < kPlayers; i += kWorkers) mine.push_back(i);
  return mine;
}

// ---- ours ---------------------------------------------------------------

// Replaces the scene tick thread by one that times each tick and keeps the
// lists it encodes while measuring.
class SceneServer : public bench::UdpBenchServer {
 public:
  SceneServer() { MaxThread = kWorkers; }

  std::atomic<bool> measuring{false};
  std::atomic<std::int64_t> encodedOperations{0};
  std::atomic<int> measuredTicks{0};
  // Written by the tick thread only until measuring ends.
  std::vector<double> work;
  std::vector<TickFrames> frames;

  std::vector<std::uint8_t> OnSerializeOpt(const Net::Share::OperationList& list) override {
    std::vector<std::uint8_t> bytes = UdpBenchServer::OnSerializeOpt(list);
    if (list.operations)
      encodedOperations.fetch_add(static_cast<std::int64_t>(list.operations->size()));
    if (capturing_) current_.push_back(bytes);
    return bytes;
  }

 protected:
  void SceneUpdateHandle() override {
    auto next = Clock::now() + kTick;
    while (IsRunServer) {
      std::this_thread::sleep_until(next);
      next += kTick;
      capturing_ = measuring.load();
      const auto start = Clock::now();
      for (const ScenePtr& scene : Scenes.Values()) {
        scene->UpdateLock(*this, NetCmd::OperationSync);
        // The first flush hands the frame to each reliable channel, which
        // queues its packets as datagrams; the second puts those out.
        for (const auto& player : scene->Clients()) {
          SendDirect(player);
          SendDirect(player);
        }
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (capturing_) {
        work.push_back(ms);
        frames.push_back(std::move(current_));
        current_.clear();
        capturing_ = false;
        if (measuredTicks.fetch_add(1) + 1 >= kTicks) measuring = false;
      }
    }
  }

 private:
  bool capturing_ = false;
  TickFrames current_;
};

Result OursScene(std::vector<TickFrames>& framesOut) {
  using Net::Client::UdpClientTest;
  SceneServer server;
  server.Start(0);
  const std::uint16_t port = server.Port;
  std::vector<std::int64_t> received(kPlayers, 0);
  std::atomic<int> setupFailures{0};
  std::latch ready(kWorkers);
  std::atomic<bool> go{false};
  std::atomic<int> drained{0};
  std::atomic<std::int64_t> fewest{INT64_MAX};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      const std::vector<int> mine = Share(w);
      std::vector<std::shared_ptr<UdpClientTest>> list;
      for (int i : mine) {
        auto client = std::make_shared<UdpClientTest>();
        client->OnOperationSync.Add([&received, i](const Net::Share::OperationList& l) {
          if (l.operations)
            received[static_cast<std::size_t>(i)] +=
                static_cast<std::int64_t>(l.operations->size());
        });
        try {
          client->Connect("127.0.0.1", port);
        } catch (const std::exception&) {
          break;
        }
        list.push_back(std::move(client));
      }
      // The first request logs a player in and puts it in the scene.
      for (const auto& client : list) client->Send(Net::Client::Cmd(NetCmd::Local), Bytes(4));
      const auto setupLimit = Clock::now() + kSetupLimit;
      while (server.OnlinePlayers() < kPlayers && Clock::now() < setupLimit)
        for (const auto& client : list) client->Update();
      if (list.size() < mine.size() || server.OnlinePlayers() < kPlayers)
        setupFailures.fetch_add(1);
      ready.count_down();
      while (!go)
        for (const auto& client : list) client->Update();
      const auto data = Net::System::MakeSharedBytes(Bytes(kOperationBytes, 7));
      auto next = Clock::now();
      while (server.measuring) {
        if (Clock::now() >= next) {
          next += kTick;
          for (const auto& client : list) client->AddOperation(Net::Share::Operation(3, data));
        }
        for (const auto& client : list) client->Update();
      }
      // Until every operation the scene sent has reached every player here.
      const auto limit = Clock::now() + kDrainLimit;
      auto complete = [&] {
        const std::int64_t total = server.encodedOperations.load();
        for (int i : mine)
          if (received[static_cast<std::size_t>(i)] != total) return false;
        return true;
      };
      while (!complete() && Clock::now() < limit)
        for (const auto& client : list) client->Update();
      if (complete()) drained.fetch_add(1);
      for (int i : mine) {
        const std::int64_t r = received[static_cast<std::size_t>(i)];
        std::int64_t seen = fewest.load();
        while (r < seen && !fewest.compare_exchange_weak(seen, r)) {
        }
      }
      for (const auto& client : list) client->Close(false, 0);
    });
  }
  ready.wait();
  if (setupFailures == 0) server.measuring = true;
  go = true;
  for (auto& t : workers) t.join();
  server.Close();
  Result result;
  if (setupFailures > 0) throw std::runtime_error("ours: players failed to log in");
  result.work = std::move(server.work);
  framesOut = std::move(server.frames);
  if (drained != kWorkers)
    result.delivery = "ours: a player got " + std::to_string(fewest.load()) + " of " +
                      std::to_string(server.encodedOperations.load()) + " operations";
  return result;
}

// ---- ENet ---------------------------------------------------------------

Result ENetScene(const std::vector<TickFrames>& ticks) {
  ENetAddress address;
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* server = enet_host_create(&address, kPlayers, 1, 0, 0);
  if (server == nullptr) throw std::runtime_error("enet_host_create");
  enet_socket_set_option(server->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
  enet_socket_set_option(server->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
  enet_socket_get_address(server->socket, &address);
  enet_address_set_host_ip(&address, "127.0.0.1");
  std::vector<const Bytes*> flat;
  for (const TickFrames& t : ticks)
    for (const Bytes& f : t) flat.push_back(&f);

  std::atomic<bool> clientsDone{false};
  std::atomic<int> connected{0};
  std::atomic<int> setupFailures{0}, complete{0}, wrong{0};
  std::atomic<std::size_t> fewest{SIZE_MAX};
  std::latch ready(kWorkers);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      const std::vector<int> mine = Share(w);
      std::vector<ENetHost*> hosts;
      for (std::size_t i = 0; i < mine.size(); ++i) {
        ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
        if (host == nullptr) break;
        enet_host_connect(host, &address, 1, 0);
        hosts.push_back(host);
      }
      std::vector<bool> up(hosts.size(), false);
      std::vector<std::size_t> got(hosts.size(), 0);
      std::size_t upCount = 0;
      ENetEvent event;
      const auto setupLimit = Clock::now() + kSetupLimit;
      while (upCount < hosts.size() && Clock::now() < setupLimit)
        for (std::size_t i = 0; i < hosts.size(); ++i)
          if (!up[i] && enet_host_service(hosts[i], &event, 0) > 0 &&
              event.type == ENET_EVENT_TYPE_CONNECT) {
            up[i] = true;
            ++upCount;
          }
      if (upCount < mine.size()) setupFailures.fetch_add(1);
      connected.fetch_add(static_cast<int>(upCount));
      ready.count_down();
      // Receive until every list arrived here, or the broadcaster gave up.
      std::size_t full = 0;
      while (full < hosts.size() && !clientsDone) {
        for (std::size_t i = 0; i < hosts.size(); ++i) {
          while (enet_host_service(hosts[i], &event, 0) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const std::size_t k = got[i]++;
            if (k >= flat.size() || event.packet->dataLength != flat[k]->size() ||
                std::memcmp(event.packet->data, flat[k]->data(), flat[k]->size()) != 0)
              wrong.fetch_add(1);
            enet_packet_destroy(event.packet);
            if (got[i] == flat.size()) ++full;
          }
        }
      }
      if (full == hosts.size()) complete.fetch_add(1);
      for (std::size_t g : got) {
        std::size_t seen = fewest.load();
        while (g < seen && !fewest.compare_exchange_weak(seen, g)) {
        }
      }
      for (ENetHost* host : hosts) enet_host_destroy(host);
    });
  }
  // The server accepts while the workers connect.
  ENetEvent event;
  while (connected.load() < kPlayers && setupFailures == 0) enet_host_service(server, &event, 1);
  ready.wait();
  Result result;
  if (setupFailures == 0) {
    auto next = Clock::now() + kTick;
    for (const TickFrames& frames : ticks) {
      // Acknowledgements are served between ticks, outside the timed work.
      while (Clock::now() < next) enet_host_service(server, &event, 1);
      next += kTick;
      const auto start = Clock::now();
      for (const Bytes& f : frames)
        enet_host_broadcast(server, 0,
                            enet_packet_create(f.data(), f.size(), ENET_PACKET_FLAG_RELIABLE));
      enet_host_flush(server);
      result.work.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const auto limit = Clock::now() + kDrainLimit;
    while (complete.load() < kWorkers && Clock::now() < limit) enet_host_service(server, &event, 1);
  }
  clientsDone = true;
  for (auto& t : workers) t.join();
  enet_host_destroy(server);
  if (setupFailures > 0) throw std::runtime_error("enet: peers failed to connect");
  if (wrong > 0)
    result.fault = "enet: wrong lists received";
  else if (complete != kWorkers)
    result.delivery = "enet: a peer got " + std::to_string(fewest.load()) + " of " +
                      std::to_string(flat.size()) + " lists";
  return result;
}

// ---- run and report -----------------------------------------------------

std::map<std::string, Result> g_results;

void Record(benchmark::State& state, const std::string& name, Result result) {
  if (!result.fault.empty()) {
    state.SkipWithError(result.fault.c_str());
    return;
  }
  double sum = 0;
  for (double w : result.work) sum += w;
  state.SetIterationTime(sum / 1e3);
  state.SetItemsProcessed(static_cast<std::int64_t>(result.work.size()));
  state.counters["p50_ms"] = result.P(0.50);
  state.counters["p99_ms"] = result.P(0.99);
  state.counters["overruns"] = result.Overruns();
  g_results[name] = std::move(result);
}

// Our frames feed ENet's run, so the two run together, ours first.
std::vector<TickFrames> g_frames;

void Register() {
  benchmark::RegisterBenchmark("Ours/Scene1000",
                               [](benchmark::State& state) {
                                 for (auto _ : state)
                                   bench::Guard(
                                       state, [&] { Record(state, "Ours", OursScene(g_frames)); });
                               })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ENet/Scene1000",
                               [](benchmark::State& state) {
                                 for (auto _ : state) {
                                   if (g_frames.empty()) {
                                     state.SkipWithError("no frames: run Ours/Scene1000 first");
                                     continue;
                                   }
                                   bench::Guard(
                                       state, [&] { Record(state, "ENet", ENetScene(g_frames)); });
                                 }
                               })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

void PrintTargets() {
  const auto o = g_results.find("Ours");
  const auto e = g_results.find("ENet");
  if (o == g_results.end() || e == g_results.end()) return;
  std::size_t bytes = 0;
  for (const TickFrames& t : g_frames)
    for (const Bytes& f : t) bytes += f.size();
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf(
      "\nscene tick of %d players, %zu ticks, %.0f list bytes per tick on average\n", kPlayers,
      g_frames.size(),
      g_frames.empty() ? 0.0 : static_cast<double>(bytes) / static_cast<double>(g_frames.size()));
  std::printf("  tick work p50: ours %.2f ms, ENet %.2f ms, %.2fx [<= 1.00x]\n", o->second.P(0.5),
              e->second.P(0.5), ratio(o->second.P(0.5), e->second.P(0.5)));
  std::printf("  tick work p99: ours %.2f ms, ENet %.2f ms, %.2fx [<= 1.00x]\n", o->second.P(0.99),
              e->second.P(0.99), ratio(o->second.P(0.99), e->second.P(0.99)));
  for (const Result* r : {&o->second, &e->second})
    if (!r->delivery.empty())
      std::printf("  not all delivered within %lld s after the run: %s\n",
                  static_cast<long long>(kDrainLimit.count()), r->delivery.c_str());
  std::printf("  overruns of %.0f ms: ours %d, ENet %d [ours 0]\n", kBudgetMs, o->second.Overruns(),
              e->second.Overruns());
}

}  // namespace

int main(int argc, char** argv) {
  if (enet_initialize() != 0) return 1;
  Net::Os::OpenFileLimit::Raise();
  VentorEngine::Debug::LogEnabled(false);
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTargets();
  enet_deinitialize();
  return 0;
}
