// Loopback echo of 32 bytes, one in flight per client, the next sent when
// the echo arrives: our UDP server (unreliable Local, reliable LocalRT)
// with the load test's UDP clients against an ENet host echoing for ENet
// client hosts (unreliable, reliable), in the same run. Either side's
// clients live on the same four worker threads, a quarter each, and every
// client makes the same fixed number of round trips. Every echo must come
// back with the bytes sent (client, sequence number, pattern), or the run
// reports an error. Printed: round trips/s, p50 and p99 of the round trip,
// and our figures over ENet's.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

#include "../containers/RatioReporter.h"
#include "UdpBenchServer.h"
#include "network/client/UdpClientTest.h"
#include "network/share/NetCmd.h"
#include "platform/engine/Debug.h"
#include "platform/os/OpenFileLimit.h"

// Our transports where this tree has them; else the core over UDP as the
// datagram transport builds it, and no TCP pairing.
#if __has_include("network/server/UdpServer.h")
#include "network/server/UdpServer.h"
using OurUdpServer = Net::Server::UdpServer<>;
#else
using OurUdpServer = bench::UdpBenchServer;
#endif
#if __has_include("network/server/TcpServer.h")
#define NET_BENCH_TCP 1
#include "network/client/TcpClientTest.h"
#include "network/server/TcpServer.h"
#else
#define NET_BENCH_TCP 0
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
using Net::Share::NetCmd;

constexpr std::size_t kMessage = 32;
constexpr int kWorkers = 4;
constexpr auto kRunLimit = std::chrono::seconds(30);
constexpr auto kSetupLimit = std::chrono::seconds(30);

// Message `seq` of client `client`: both numbers, then a pattern of them.
Bytes Message(std::uint32_t client, std::uint32_t seq) {
  Bytes b(kMessage);
  for (std::size_t k = 8; k < kMessage; ++k)
    b[k] = static_cast<std::uint8_t>(client * 7 + seq * 13 + k);
  std::memcpy(b.data(), &client, 4);
  std::memcpy(b.data() + 4, &seq, 4);
  return b;
}

bool IsMessage(const std::uint8_t* data, std::size_t size, std::uint32_t client,
               std::uint32_t seq) {
  return size == kMessage && std::memcmp(data, Message(client, seq).data(), kMessage) == 0;
}

// One client's progress through its round trips. Each worker owns its
// clients' entries; no other thread touches them during the run.
struct Trip {
  std::uint32_t client = 0;
  std::uint32_t seq = 0;  // the message in flight
  std::uint32_t done = 0;
  Clock::time_point sent;
  bool wrong = false;
};

// What one run measured: the round trips of every worker, pooled.
struct Tally {
  std::vector<double> rtts;  // microseconds
  std::int64_t expected = 0;
  std::int64_t wrong = 0;
  double seconds = 0;

  void Add(const std::vector<Trip>& trips, const std::vector<double>& times) {
    for (const Trip& t : trips) wrong += t.wrong ? 1 : 0;
    rtts.insert(rtts.end(), times.begin(), times.end());
  }
  // Empty when every echo came back right.
  std::string Fault() const {
    if (wrong > 0) return std::to_string(wrong) + " clients got wrong bytes";
    if (static_cast<std::int64_t>(rtts.size()) != expected)
      return std::to_string(expected - static_cast<std::int64_t>(rtts.size())) + " echoes missing";
    return {};
  }
};

// Clients 0..n-1 dealt to the workers in turn.
std::vector<std::vector<std::uint32_t>> Deal(int clients) {
  std::vector<std::vector<std::uint32_t>> parts(kWorkers);
  for (int i = 0; i < clients; ++i)
    parts[static_cast<std::size_t>(i % kWorkers)].push_back(static_cast<std::uint32_t>(i));
  return parts;
}

// Runs `work(worker, go)` on each worker thread and times from the moment
// all of them are set up (`ready` counted down once each) to the last end.
double RunWorkers(const std::function<void(int, std::latch&, std::atomic<bool>&)>& work) {
  std::latch ready(kWorkers);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  Clock::time_point start;
  for (int w = 0; w < kWorkers; ++w) threads.emplace_back([&, w] { work(w, ready, go); });
  ready.wait();
  start = Clock::now();
  go = true;
  for (auto& t : threads) t.join();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- ENet: one host echoing, a client host per client -------------------

Tally ENetEcho(int clients, int rounds, bool reliable) {
  const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetAddress address;
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* server = enet_host_create(&address, static_cast<std::size_t>(clients), 1, 0, 0);
  if (server == nullptr) throw std::runtime_error("enet_host_create");
  enet_socket_set_option(server->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
  enet_socket_set_option(server->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
  enet_socket_get_address(server->socket, &address);
  enet_address_set_host_ip(&address, "127.0.0.1");

  std::atomic<bool> stop{false};
  std::thread echo([&] {
    ENetEvent event;
    while (!stop) {
      // Wait up to 1 ms when idle, then take all that waits before flushing.
      int got = enet_host_service(server, &event, 1);
      while (got > 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          enet_peer_send(event.peer, 0,
                         enet_packet_create(event.packet->data, event.packet->dataLength, flags));
          enet_packet_destroy(event.packet);
        }
        got = enet_host_check_events(server, &event);
      }
      enet_host_flush(server);
    }
  });

  Tally tally;
  tally.expected = static_cast<std::int64_t>(clients) * rounds;
  const auto parts = Deal(clients);
  std::mutex tallyLock;
  std::atomic<int> setupFailures{0};
  tally.seconds = RunWorkers([&](int w, std::latch& ready, std::atomic<bool>& go) {
    const auto& mine = parts[static_cast<std::size_t>(w)];
    std::vector<ENetHost*> hosts;
    std::vector<ENetPeer*> peers;
    std::vector<Trip> trips(mine.size());
    std::vector<double> times;
    times.reserve(mine.size() * static_cast<std::size_t>(rounds));
    for (std::size_t i = 0; i < mine.size(); ++i) {
      ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
      if (host == nullptr) break;
      hosts.push_back(host);
      peers.push_back(enet_host_connect(host, &address, 1, 0));
      trips[i].client = mine[i];
    }
    std::vector<bool> up(hosts.size(), false);
    std::size_t connected = 0;
    ENetEvent event;
    const auto setupLimit = Clock::now() + kSetupLimit;
    while (connected < hosts.size() && Clock::now() < setupLimit) {
      for (std::size_t i = 0; i < hosts.size(); ++i) {
        if (up[i]) continue;
        if (enet_host_service(hosts[i], &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) {
          up[i] = true;
          ++connected;
        }
      }
    }
    if (connected < mine.size()) setupFailures.fetch_add(1);
    ready.count_down();
    while (!go) std::this_thread::yield();

    auto sendNext = [&](std::size_t i) {
      Trip& t = trips[i];
      const Bytes m = Message(t.client, t.seq);
      t.sent = Clock::now();
      enet_peer_send(peers[i], 0, enet_packet_create(m.data(), m.size(), flags));
      enet_host_flush(hosts[i]);
    };
    if (connected == mine.size()) {
      for (std::size_t i = 0; i < hosts.size(); ++i) sendNext(i);
      std::size_t finished = 0;
      const auto limit = Clock::now() + kRunLimit;
      while (finished < hosts.size() && Clock::now() < limit) {
        for (std::size_t i = 0; i < hosts.size(); ++i) {
          Trip& t = trips[i];
          while (enet_host_service(hosts[i], &event, 0) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const bool right =
                IsMessage(event.packet->data, event.packet->dataLength, t.client, t.seq);
            enet_packet_destroy(event.packet);
            if (!right) {
              t.wrong = true;
              continue;
            }
            times.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - t.sent).count());
            ++t.seq;
            if (++t.done == static_cast<std::uint32_t>(rounds))
              ++finished;
            else
              sendNext(i);
          }
        }
      }
    }
    for (ENetHost* host : hosts) enet_host_destroy(host);
    std::lock_guard lock(tallyLock);
    tally.Add(trips, times);
  });
  stop = true;
  echo.join();
  enet_host_destroy(server);
  if (setupFailures > 0) throw std::runtime_error("enet: clients failed to connect");
  return tally;
}

// ---- ours: the server core over UDP, the load test's UDP clients --------

// One pass of a worker over a client: what arrived, the queued sends, the tick.
void Drive(Net::Client::UdpClientTest& client) { client.Update(); }
#if NET_BENCH_TCP
// The load test's TCP client sends only on its due passes; here the echo
// decides when to send, so each pass also flushes what is queued.
class EchoTcpClient : public Net::Client::TcpClientTest {
 public:
  void Step() {
    static const Bytes none;
    SendDirect();
    WorkerStep(false, none);
  }
};
void Drive(EchoTcpClient& client) { client.Step(); }
#endif

template <typename Server, typename Client>
Tally OursEcho(int clients, int rounds, bool reliable) {
  const Net::Client::Cmd cmd(reliable ? NetCmd::LocalRT : NetCmd::Local);
  Server server;
  server.MaxThread = kWorkers;
  server.Start(0);
  const std::uint16_t port = server.Port;

  Tally tally;
  tally.expected = static_cast<std::int64_t>(clients) * rounds;
  const auto parts = Deal(clients);
  std::mutex tallyLock;
  std::atomic<int> setupFailures{0};
  tally.seconds = RunWorkers([&](int w, std::latch& ready, std::atomic<bool>& go) {
    const auto& mine = parts[static_cast<std::size_t>(w)];
    std::vector<std::shared_ptr<Client>> list;
    std::vector<Trip> trips(mine.size());
    std::vector<double> times;
    times.reserve(mine.size() * static_cast<std::size_t>(rounds));
    std::size_t finished = 0;
    bool running = false;
    auto send = [&](std::size_t i) {
      Trip& t = trips[i];
      t.sent = Clock::now();
      if (reliable)
        list[i]->SendRT(cmd, Message(t.client, t.seq));
      else
        list[i]->Send(cmd, Message(t.client, t.seq));
    };
    for (std::size_t i = 0; i < mine.size(); ++i) {
      trips[i].client = mine[i];
      auto client = std::make_shared<Client>();
      client->OnReceiveDataHandle.Add([&, i](const Net::Share::RPCModel& model) {
        if (!running || model.cmd != cmd.value) return;
        Trip& t = trips[i];
        const Net::System::SharedBytes body = model.Buffer();
        if (!body || !IsMessage(body->data(), body->size(), t.client, t.seq)) {
          t.wrong = true;
          return;
        }
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t.sent).count());
        ++t.seq;
        if (++t.done == static_cast<std::uint32_t>(rounds))
          ++finished;
        else
          send(i);
      });
      try {
        client->Connect("127.0.0.1", port);
      } catch (const std::exception&) {
        break;
      }
      list.push_back(std::move(client));
    }
    // A player logs in with its first request, which is not echoed: every
    // client makes one before the clock starts, then all wait for all.
    for (const auto& client : list) client->Send(Net::Client::Cmd(NetCmd::Local), Bytes(kMessage));
    const auto setupLimit = Clock::now() + kSetupLimit;
    while (server.OnlinePlayers() < clients && Clock::now() < setupLimit)
      for (const auto& client : list) Drive(*client);
    if (list.size() < mine.size() || server.OnlinePlayers() < clients) setupFailures.fetch_add(1);
    ready.count_down();
    while (!go) {
      for (const auto& client : list) Drive(*client);
    }
    running = true;
    if (setupFailures == 0) {
      for (std::size_t i = 0; i < list.size(); ++i) send(i);
      const auto limit = Clock::now() + kRunLimit;
      while (finished < list.size() && Clock::now() < limit)
        for (const auto& client : list) Drive(*client);
    }
    running = false;
    for (const auto& client : list) client->Close(false, 0);
    std::lock_guard lock(tallyLock);
    tally.Add(trips, times);
  });
  server.Close();
  if (setupFailures > 0) throw std::runtime_error("ours: clients failed to log in");
  return tally;
}

// ---- registration and report --------------------------------------------

struct Result {
  double rate = 0;
  double p50 = 0;
  double p99 = 0;
};
std::map<std::string, Result> g_results;

void Record(benchmark::State& state, const std::string& name, const Tally& tally) {
  const std::string fault = tally.Fault();
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  state.SetIterationTime(tally.seconds);
  state.SetItemsProcessed(static_cast<std::int64_t>(tally.rtts.size()));
  Result& r = g_results[name];
  r.rate = static_cast<double>(tally.rtts.size()) / tally.seconds;
  r.p50 = bench::Percentile(tally.rtts, 0.50);
  r.p99 = bench::Percentile(tally.rtts, 0.99);
  state.counters["trips/s"] = r.rate;
  state.counters["p50_us"] = r.p50;
  state.counters["p99_us"] = r.p99;
}

struct Pairing {
  const char* ours;
  const char* peer;
  bool reliable;
  Tally (*run)(int clients, int rounds, bool reliable);
};
constexpr Pairing kPairings[] = {
    {"UdpServerLocal", "ENetUnreliable", false, OursEcho<OurUdpServer, Net::Client::UdpClientTest>},
    {"UdpServerLocalRT", "ENetReliable", true, OursEcho<OurUdpServer, Net::Client::UdpClientTest>},
#if NET_BENCH_TCP
    {"TcpServerLocalRT", "ENetReliable", true, OursEcho<Net::Server::TcpServer<>, EchoTcpClient>},
#endif
};
struct Size {
  int clients;
  int rounds;
};
// About 20,000 round trips per run.
constexpr Size kSizes[] = {{500, 40}, {2000, 10}};

std::string NameOf(const char* side, int clients) {
  return std::string(side) + "/clients:" + std::to_string(clients);
}

void Register() {
  for (const Size& s : kSizes) {
    for (const Pairing& p : kPairings) {
      const std::string ours = NameOf(p.ours, s.clients), peer = NameOf(p.peer, s.clients);
      benchmark::RegisterBenchmark(
          ours.c_str(),
          [=](benchmark::State& state) {
            for (auto _ : state)
              bench::Guard(state,
                           [&] { Record(state, ours, p.run(s.clients, s.rounds, p.reliable)); });
          })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(
          peer.c_str(),
          [=](benchmark::State& state) {
            for (auto _ : state)
              bench::Guard(state,
                           [&] { Record(state, peer, ENetEcho(s.clients, s.rounds, p.reliable)); });
          })
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
}

void PrintTargets() {
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("\necho against ENet [targets: round trips/s >= 1.00x, p99 <= 1.00x]\n");
  for (const Size& s : kSizes) {
    for (const Pairing& p : kPairings) {
      const auto o = g_results.find(NameOf(p.ours, s.clients));
      const auto e = g_results.find(NameOf(p.peer, s.clients));
      if (o == g_results.end() || e == g_results.end()) continue;
      std::printf(
          "  %-16s vs %-14s %4d clients: %.0f vs %.0f trips/s %.2fx; p50 %.0f vs %.0f us; p99 "
          "%.0f vs %.0f us %.2fx\n",
          p.ours, p.peer, s.clients, o->second.rate, e->second.rate,
          ratio(o->second.rate, e->second.rate), o->second.p50, e->second.p50, o->second.p99,
          e->second.p99, ratio(o->second.p99, e->second.p99));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (enet_initialize() != 0) return 1;
  // One descriptor per client on either side, past the usual soft limit.
  Net::Os::OpenFileLimit::Raise();
  VentorEngine::Debug::LogEnabled(false);
  Register();
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const Pairing& p : kPairings) pairs.push_back({p.ours, p.peer, true});
  const int rc = bench::RunWithRatios(argc, argv, std::move(pairs));
  PrintTargets();
  enet_deinitialize();
  return rc;
}
