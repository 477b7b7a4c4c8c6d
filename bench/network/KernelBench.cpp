// The reliable-UDP kernel against ENet's reliable channel, each with two
// peers on 127.0.0.1 and one thread per peer, in the same run with the same
// loss: every receiver drops incoming datagrams by its own seeded generator
// (ENet in its intercept callback). Our kernel packets travel as records of
// command 15 packed by the wire framing into datagrams behind the CRC8 head.
//
// Bulk: 64 MiB in 64 KiB buffers at 0 % loss, 8 MiB at 2 %, in MB/s.
// Ping-pong of 1 KiB buffers: 10,000 round trips at 0 %, 2,000 at 2 %, with
// p50 and p99. Ours runs Quick with MTPS 1 GiB (the default caps it at
// 1 MiB/s by design) and RTO 20 ms at 2 %; ENet keeps its defaults. Every
// delivered buffer is checked against what was sent on both sides.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../containers/RatioReporter.h"
#include "containers/QueueSafe.h"
#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "network/plugins/LumoKernel.h"
#include "network/share/NetCmd.h"
#include "network/share/RPCModel.h"
#include "network/support/SeededRandom.h"
#include "network/wire/Framing.h"
#include "platform/os/UdpSocket.h"

namespace {

using Clock = std::chrono::steady_clock;
using Net::Test::SeededRandom;
using Bytes = std::vector<std::uint8_t>;

// Measures bulk throughput and round-trip times of the reliable-UDP kernel and of ENet over
// loopback. Register sets up an "Ours/" and an "ENet/" benchmark for each case; these call the
// bulk or ping-pong function of their side, which connects two ends, runs one on a second thread
// and throws if a check fails. Both sides take their data from a BufferSet and use the same loss
// seeds for the same role. RecordBulk and RecordPing store the figures in g_results, which
// PrintTargets reads after the runs, so the names in Register and PrintTargets must agree.
constexpr std::size_t kBulkBuffer = 64 * 1024;
constexpr std::size_t kPingBuffer = 1024;
constexpr double kLossyRate = 0.02;
// Limits a whole bulk transfer or a whole series of round trips, not a single message.
constexpr auto kRunLimit = std::chrono::seconds(120);

// Buffer i: its number in the first 4 bytes, then a pattern of it.
Bytes MakeBuffer(std::size_t size, std::uint32_t i) {
  Bytes b(size);
  // The pattern wraps at 256: for i = 2, byte 10 is 310 + 14 = 324, stored as 68. It repeats after
  // 256 buffers, and the 64 MiB run has 1,024, so only the number copied over the first 4 bytes
  // tells buffer 0 from buffer 256.
  for (std::size_t k = 0; k < size; ++k) b[k] = static_cast<std::uint8_t>(k * 31 + i * 7);
  std::memcpy(b.data(), &i, std::min<std::size_t>(4, size));
  return b;
}

// The buffers of a run, made before the clock starts so that neither side
// pays for them; both send and check against the same ones.
class BufferSet {
 public:
  BufferSet(std::size_t size, std::size_t count) : size_(size) {
    for (std::size_t i = 0; i < count; ++i)
      buffers_.push_back(MakeBuffer(size, static_cast<std::uint32_t>(i)));
  }
  std::size_t Count() const { return buffers_.size(); }
  const Bytes& operator[](std::size_t i) const { return buffers_[i]; }
  // The index is tested first, so a delivery beyond the last buffer counts as wrong instead of
  // reading past the vector; the size is tested before memcmp for the same reason.
  bool Is(const std::uint8_t* data, std::size_t size, std::size_t i) const {
    return i < buffers_.size() && size == size_ && std::memcmp(data, buffers_[i].data(), size) == 0;
  }

 private:
  std::size_t size_;
  std::vector<Bytes> buffers_;
};

// A bulk run fills only mbps and a ping-pong run only p50 and p99; the rest stays 0.
struct Result {
  double mbps = 0;
  double p50 = 0;
  double p99 = 0;
};
std::map<std::string, Result> g_results;

// Takes a copy, as it sorts, and picks the nearest rank without interpolating. For 2,000 samples
// and q = 0.99 the index is 0.99 * 1999 + 0.5 = 1979.51, cut to 1979.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(at, v.size() - 1)];
}

// ---- ours: kernel + framing + UDP socket, one thread per end ------------

class KernelEnd {
 public:
  KernelEnd(double loss, std::uint64_t seed, std::int32_t rto)
      : framing_(Net::Wire::Framing::Transport::Udp, Hooks()), drop_(seed), loss_(loss) {
    // Port 0 lets the system choose a free port; Address reads it back for the other end.
    socket_.Bind(Net::Os::IpEndPoint::Loopback(0));
    // Pass reads until the socket reports nothing more. A blocking socket would stop the thread
    // there, and the kernel would get no Update.
    socket_.SetNonBlocking(true);
    socket_.SetReceiveBufferSize(1 << 20);
    socket_.SetSendBufferSize(1 << 20);
    kernel_.FlowControl(Net::Share::FlowControlMode::Quick);
    kernel_.MTPS(1 << 30);
    kernel_.RTO(rto);
    // Packets are only queued here; Pass packs them into datagrams after Update, so that several
    // can share one. The callback captures this, as the framing hooks do, so a KernelEnd must stay
    // where it was built.
    kernel_.OnSender([this](const Net::System::SharedBytes& packet) {
      out_.Enqueue(Net::Share::RPCModel(Net::Share::NetCmd::ReliableTransport, packet));
    });
    stream_ = Net::System::BufferPool::Take();
    // The head must be in place before the first WriteDataBody, since Pass tells an empty datagram
    // by comparing Position with the head's size.
    framing_.ResetDataHead(*stream_);
  }
  ~KernelEnd() { Net::System::BufferPool::Push(stream_); }

  Net::Os::IpEndPoint Address() const { return socket_.LocalEndPoint(); }
  // Needed on both ends before their first Pass: the socket sends to peer_, and the kernel is
  // given the same address.
  void Peer(const Net::Os::IpEndPoint& peer) {
    peer_ = peer;
    kernel_.RemotePoint(peer);
  }
  Net::Plugins::LumoKernel& Kernel() { return kernel_; }

  // One pass of the owner's loop: read what arrived (into the kernel),
  // then let the owner take deliveries and queue replies, then let the
  // kernel send and put its packets on the wire.
  template <typename Between>
  void Pass(Between between) {
    for (;;) {
      Net::Os::IpEndPoint from;
      const int n = socket_.ReceiveFrom(rx_->data(), static_cast<int>(rx_->size()), from);
      if (n < 0) break;
      // The datagram is already off the socket, so skipping it here is a loss on the way as far as
      // the kernel can tell. At a rate of 0 the generator is not asked at all.
      if (loss_ > 0 && drop_.Chance(loss_)) continue;
      // The segment refers to rx_, which the next read overwrites, so its bytes are good only for
      // this turn of the loop.
      Net::System::Segment datagram(rx_, 0, n, false);
      framing_.ResolveBuffer(datagram, false);
    }
    between();
    kernel_.Update();
    // One datagram may not hold the whole queue, so pack, send and reset the head until nothing is
    // left.
    while (out_.Count() > 0) {
      framing_.WriteDataBody(stream_, out_, out_.Count(), false);
      // Only a stream that has grown past the head carries records; otherwise there is nothing to
      // send.
      if (stream_->Position > framing_.frame) {
        const Bytes datagram = framing_.PackData(*stream_);
        SendDatagram(datagram);
      }
      framing_.ResetDataHead(*stream_);
    }
  }
  void Pass() {
    Pass([] {});
  }

 private:
  Net::Wire::Framing::Hooks Hooks() {
    Net::Wire::Framing::Hooks hooks;
    // Hands the kernel just the body of the record, count bytes from index on, without the framing
    // around it. Other commands are not the kernel's and are dropped.
    hooks.handler = [this](Net::Share::RPCModel& model, Net::System::Segment&) {
      if (model.cmd != Net::Share::NetCmd::ReliableTransport) return;
      kernel_.Input(std::span<const std::uint8_t>(model.buffer->data() + model.index,
                                                  static_cast<std::size_t>(model.count)));
    };
    // Datagrams the framing sends by itself take the same route as those packed in Pass.
    hooks.sendByteData = [this](const Bytes& datagram, bool) { SendDatagram(datagram); };
    hooks.sendHeadOnly = false;
    return hooks;
  }
  void SendDatagram(const Bytes& datagram) {
    // A full socket buffer is one more loss; the kernel resends.
    socket_.SendTo(datagram.data(), static_cast<int>(datagram.size()), peer_);
  }

  Net::Os::UdpSocket socket_;
  Net::Os::IpEndPoint peer_;
  Net::Plugins::LumoKernel kernel_;
  Net::Wire::Framing framing_;
  Net::System::QueueSafe<Net::Share::RPCModel> out_;
  Net::System::SegmentPtr stream_;
  // Larger than the biggest UDP payload over IPv4, 65,507 bytes, so a datagram is not cut short.
  Net::System::SharedBytes rx_ = Net::System::MakeSharedBytes(65536);
  SeededRandom drop_;
  double loss_;
};

void Pair(KernelEnd& a, KernelEnd& b) {
  a.Peer(b.Address());
  b.Peer(a.Address());
}

// Takes every delivered package; false when one is not the next expected.
template <typename Check>
bool TakeDelivered(Net::Plugins::LumoKernel& kernel, Check check) {
  Net::System::SegmentPtr segment;
  bool ok = true;
  while (int n = kernel.Receive(segment)) {
    // check stands before ok so that it still runs after a failure; OursBulk counts deliveries
    // inside it. The segment then returns to the pool, so check must copy the bytes it wants to
    // keep.
    ok = check(segment->Buffer->data(), static_cast<std::size_t>(n)) && ok;
    Net::System::BufferPool::Push(segment);
  }
  return ok;
}

double OursBulk(std::size_t total, double loss, std::int32_t rto) {
  // total should be a multiple of kBulkBuffer, as the division drops a remainder that the rate
  // would still count. 64 MiB gives 1,024 buffers, 8 MiB gives 128.
  const BufferSet buffers(kBulkBuffer, total / kBulkBuffer);
  const std::size_t count = buffers.Count();
  KernelEnd sender(loss, 101, rto), receiver(loss, 202, rto);
  Pair(sender, receiver);
  std::atomic<bool> done{false}, failed{false};
  const auto start = Clock::now();
  std::thread receiving([&] {
    // Grows with each delivery, right or wrong, so a swapped or repeated buffer fails the
    // comparison too.
    std::uint32_t next = 0;
    while (next < count && Clock::now() - start < kRunLimit) {
      receiver.Pass([&] {
        if (!TakeDelivered(receiver.Kernel(), [&](const std::uint8_t* d, std::size_t n) {
              return buffers.Is(d, n, next++);
            }))
          failed = true;
      });
    }
    if (next < count) failed = true;
    done = true;
  });
  std::uint32_t fed = 0;
  // The next buffer goes in only when the kernel has nothing left to send. Passes go on after the
  // last one is fed, because lost packets must still be resent until the receiver has everything.
  while (!done) {
    while (fed < count && !sender.Kernel().HasSend()) sender.Kernel().Send(buffers[fed++]);
    sender.Pass();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  receiving.join();
  if (failed) throw std::runtime_error("kernel bulk: wrong or missing buffers");
  // Megabytes of 1e6 bytes: 64 MiB is 67,108,864 bytes, so 0.5 s gives about 134.2 MB/s.
  return static_cast<double>(total) / seconds / 1e6;
}

std::vector<double> OursPingPong(int rounds, double loss, std::int32_t rto) {
  const BufferSet buffers(kPingBuffer, static_cast<std::size_t>(rounds));
  KernelEnd client(loss, 303, rto), server(loss, 404, rto);
  Pair(client, server);
  std::atomic<bool> done{false}, failed{false};
  std::thread echo([&] {
    while (!done) {
      server.Pass([&] {
        TakeDelivered(server.Kernel(), [&](const std::uint8_t* d, std::size_t n) {
          // Replies with a copy, as the segment goes back to the pool after this call. The bytes
          // are not checked here; the client's comparison covers both directions. Queued between
          // reading and Update, the reply can leave in the same pass.
          server.Kernel().Send(Bytes(d, d + n));
          return true;
        });
      });
    }
  });
  std::vector<double> rtts;
  const auto limit = Clock::now() + kRunLimit;
  for (int i = 0; i < rounds && Clock::now() < limit; ++i) {
    const auto sent = Clock::now();
    client.Kernel().Send(buffers[static_cast<std::size_t>(i)]);
    bool back = false;
    while (!back && Clock::now() < limit) {
      client.Pass([&] {
        // Only one message is in flight, so whatever arrives is taken as the answer to round i and
        // must match buffer i.
        TakeDelivered(client.Kernel(), [&](const std::uint8_t* d, std::size_t n) {
          back = true;
          if (!buffers.Is(d, n, static_cast<std::size_t>(i))) failed = true;
          return true;
        });
      });
    }
    rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
  }
  done = true;
  echo.join();
  if (failed || static_cast<int>(rtts.size()) != rounds)
    throw std::runtime_error("kernel ping-pong: wrong or missing buffers");
  return rtts;
}

// ---- ENet: one host each side, reliable channel 0 ----------------------

// Each host runs on its own thread, so the intercept callback finds that
// thread's generator and rate here.
thread_local SeededRandom* t_drop = nullptr;
// Starts at 0 on each thread, so nothing is dropped until the thread sets its rate.
thread_local double t_loss = 0;

int ENET_CALLBACK DropIncoming(ENetHost*, ENetEvent*) {
  // ENet takes 1 as "already handled" and ignores the datagram; 0 lets it through to normal
  // processing.
  return t_drop != nullptr && t_loss > 0 && t_drop->Chance(t_loss) ? 1 : 0;
}

// Two connected hosts. The constructor services both on the calling thread; afterwards each host
// belongs to one thread, as ENet does not lock them. The peers are owned by their hosts and end
// with them, so the second thread must be joined before the pair is destroyed.
struct ENetPair {
  ENetHost* server = nullptr;
  ENetHost* client = nullptr;
  ENetPeer* toServer = nullptr;
  ENetPeer* toClient = nullptr;

  ENetPair() {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    server = enet_host_create(&address, 1, 1, 0, 0);
    client = enet_host_create(nullptr, 1, 1, 0, 0);
    if (server == nullptr || client == nullptr) throw std::runtime_error("enet_host_create");
    enet_socket_get_address(server->socket, &address);
    address.host = server->address.host;
    enet_address_set_host_ip(&address, "127.0.0.1");
    // This only starts the handshake. It completes while both hosts are serviced, hence the
    // alternating calls in the loop below.
    toServer = enet_host_connect(client, &address, 1, 0);
    ENetEvent event;
    const auto limit = Clock::now() + std::chrono::seconds(10);
    bool clientUp = false;
    while ((!clientUp || toClient == nullptr) && Clock::now() < limit) {
      if (enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
        clientUp = true;
      if (enet_host_service(server, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
        toClient = event.peer;
    }
    if (!clientUp || toClient == nullptr) throw std::runtime_error("enet connect");
    // Set only after connecting, so that simulated loss cannot slow or break the handshake.
    server->intercept = DropIncoming;
    client->intercept = DropIncoming;
  }
  ~ENetPair() {
    enet_host_destroy(client);
    enet_host_destroy(server);
  }
};

void Send(ENetPeer* peer, ENetHost* host, const std::uint8_t* data, std::size_t size) {
  // enet_packet_create copies the data with these flags, so the echo may destroy the received
  // packet right after the call. The flush sends at once instead of at the next service call,
  // which would add to the round trip.
  enet_peer_send(peer, 0, enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE));
  enet_host_flush(host);
}

double ENetBulk(std::size_t total, double loss) {
  const BufferSet buffers(kBulkBuffer, total / kBulkBuffer);
  const std::size_t count = buffers.Count();
  ENetPair pair;
  std::atomic<bool> done{false}, failed{false};
  const auto start = Clock::now();
  std::thread receiving([&] {
    SeededRandom drop(202);
    t_drop = &drop;
    t_loss = loss;
    std::uint32_t next = 0;
    ENetEvent event;
    while (next < count && Clock::now() - start < kRunLimit) {
      while (enet_host_service(pair.server, &event, 0) > 0) {
        // Only receive events carry a packet, which the receiver owns and must destroy.
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        if (!buffers.Is(event.packet->data, event.packet->dataLength, next++)) failed = true;
        enet_packet_destroy(event.packet);
      }
    }
    if (next < count) failed = true;
    done = true;
    // drop is a local of this thread, so the pointer is cleared before it dies. The main thread
    // does the same below, where later benchmarks would otherwise find a dangling pointer.
    t_drop = nullptr;
  });
  SeededRandom drop(101);
  t_drop = &drop;
  t_loss = loss;
  // ENet's fast path: queue every buffer on the reliable channel and let
  // the host's own window pace them.
  for (std::uint32_t i = 0; i < count; ++i) {
    const Bytes& b = buffers[i];
    enet_peer_send(pair.toServer, 0,
                   enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
  }
  ENetEvent event;
  // Servicing the client is what sends the queued buffers, takes in acknowledgements and resends
  // losses, so it goes on until the receiver is done.
  while (!done) {
    while (enet_host_service(pair.client, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  t_drop = nullptr;
  receiving.join();
  if (failed) throw std::runtime_error("enet bulk: wrong or missing buffers");
  return static_cast<double>(total) / seconds / 1e6;
}

std::vector<double> ENetPingPong(int rounds, double loss) {
  const BufferSet buffers(kPingBuffer, static_cast<std::size_t>(rounds));
  ENetPair pair;
  std::atomic<bool> done{false}, failed{false};
  std::thread echo([&] {
    SeededRandom drop(404);
    t_drop = &drop;
    t_loss = loss;
    ENetEvent event;
    while (!done) {
      while (enet_host_service(pair.server, &event, 0) > 0) {
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        Send(pair.toClient, pair.server, event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
      }
    }
    t_drop = nullptr;
  });
  SeededRandom drop(303);
  t_drop = &drop;
  t_loss = loss;
  std::vector<double> rtts;
  const auto limit = Clock::now() + kRunLimit;
  ENetEvent event;
  for (int i = 0; i < rounds && Clock::now() < limit; ++i) {
    const auto sent = Clock::now();
    const Bytes& b = buffers[static_cast<std::size_t>(i)];
    Send(pair.toServer, pair.client, b.data(), b.size());
    bool back = false;
    while (!back && Clock::now() < limit) {
      // Stops at the reply, so the next round is sent without another service call first.
      while (!back && enet_host_service(pair.client, &event, 0) > 0) {
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        back = true;
        if (!buffers.Is(event.packet->data, event.packet->dataLength, static_cast<std::size_t>(i)))
          failed = true;
        enet_packet_destroy(event.packet);
      }
    }
    rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
  }
  t_drop = nullptr;
  done = true;
  echo.join();
  if (failed || static_cast<int>(rtts.size()) != rounds)
    throw std::runtime_error("enet ping-pong: wrong or missing buffers");
  return rtts;
}

// ---- registration -------------------------------------------------------

void RecordBulk(benchmark::State& state, const std::string& name, double mbps, std::size_t total) {
  // Turns the rate back into seconds, leaving setup out of the reported time: 67.1 MB at 100 MB/s
  // is 0.671 s.
  state.SetIterationTime(static_cast<double>(total) / 1e6 / mbps);
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  // Items are bytes here, so the item rate is a byte rate; in RecordPing items are round trips.
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
  state.counters["MB/s"] = mbps;
  g_results[name].mbps = mbps;
}

void RecordPing(benchmark::State& state, const std::string& name, const std::vector<double>& rtts) {
  double sum = 0;
  for (double r : rtts) sum += r;
  // The sum of the round trips in seconds: 10,000 of 50 us each make 0.5 s.
  state.SetIterationTime(sum / 1e6);
  state.SetItemsProcessed(static_cast<std::int64_t>(rtts.size()));
  Result& r = g_results[name];
  r.p50 = Percentile(rtts, 0.50);
  r.p99 = Percentile(rtts, 0.99);
  state.counters["p50_us"] = r.p50;
  state.counters["p99_us"] = r.p99;
}

void Register() {
  struct Bulk {
    const char* name;
    std::size_t total;
    double loss;
    std::int32_t rto;
  };
  // rto goes to our side only. The names become keys of g_results, and PrintTargets spells them
  // out again.
  for (const Bulk& b : {Bulk{"Bulk64MiB/loss0", 64u << 20, 0.0, 1000},
                        Bulk{"Bulk8MiB/loss2", 8u << 20, kLossyRate, 20}}) {
    const std::string ours = std::string("Ours/") + b.name, peer = std::string("ENet/") + b.name;
    // Captures by value, because the benchmark runs after Register has returned and its locals are
    // gone.
    benchmark::RegisterBenchmark(ours.c_str(),
                                 [=](benchmark::State& state) {
                                   for (auto _ : state)
                                     RecordBulk(state, ours, OursBulk(b.total, b.loss, b.rto),
                                                b.total);
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(peer.c_str(),
                                 [=](benchmark::State& state) {
                                   for (auto _ : state)
                                     RecordBulk(state, peer, ENetBulk(b.total, b.loss), b.total);
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  struct Ping {
    const char* name;
    int rounds;
    double loss;
    std::int32_t rto;
  };
  for (const Ping& p : {Ping{"PingPong1KiB/loss0", 10000, 0.0, 1000},
                        Ping{"PingPong1KiB/loss2", 2000, kLossyRate, 20}}) {
    const std::string ours = std::string("Ours/") + p.name, peer = std::string("ENet/") + p.name;
    benchmark::RegisterBenchmark(ours.c_str(),
                                 [=](benchmark::State& state) {
                                   for (auto _ : state)
                                     RecordPing(state, ours, OursPingPong(p.rounds, p.loss, p.rto));
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(peer.c_str(),
                                 [=](benchmark::State& state) {
                                   for (auto _ : state)
                                     RecordPing(state, peer, ENetPingPong(p.rounds, p.loss));
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

void PrintTargets() {
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("\nkernel against ENet (targets in brackets)\n");
  // operator[] adds a zero Result for a benchmark that did not run, so a filtered run prints
  // zeros, and ratio avoids dividing by them. Adding to a std::map leaves references taken earlier
  // valid.
  const Result& o0 = g_results["Ours/Bulk64MiB/loss0"];
  const Result& e0 = g_results["ENet/Bulk64MiB/loss0"];
  std::printf("  bulk 0%%:  ours %.1f MB/s, ENet %.1f MB/s, %.2fx [>= 1.00x]\n", o0.mbps, e0.mbps,
              ratio(o0.mbps, e0.mbps));
  const Result& o2 = g_results["Ours/Bulk8MiB/loss2"];
  const Result& e2 = g_results["ENet/Bulk8MiB/loss2"];
  // Comes to 130,000 / 0.04 / 1e6 = 3.25 MB/s, so the 80 % target is 2.6 MB/s.
  const double cap = 100.0 * 1300 / (2 * kLossyRate) / 1e6;
  std::printf(
      "  bulk 2%%:  ours %.2f MB/s, ENet %.2f MB/s, %.2fx; window cap %.2f MB/s, %.0f%% of it [>= "
      "80%%]\n",
      o2.mbps, e2.mbps, ratio(o2.mbps, e2.mbps), cap, 100 * ratio(o2.mbps, cap));
  for (const char* loss : {"loss0", "loss2"}) {
    const Result& o = g_results[std::string("Ours/PingPong1KiB/") + loss];
    const Result& e = g_results[std::string("ENet/PingPong1KiB/") + loss];
    std::printf(
        "  ping-pong %s: p50 ours %.1f us, ENet %.1f us, %.2fx; p99 ours %.1f us, ENet %.1f us, "
        "%.2fx [%s]\n",
        loss, o.p50, e.p50, ratio(o.p50, e.p50), o.p99, e.p99, ratio(o.p99, e.p99),
        std::string(loss) == "loss0" ? "p50, p99 <= 1.00x" : "p99 <= 4.00x");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (enet_initialize() != 0) return 1;
  Register();
  // The exit code is that of the benchmark run; PrintTargets only prints, so a missed target does
  // not change it. ENet must stay initialized until the runs are over.
  const int rc = bench::RunWithRatios(argc, argv, {{"Ours", "ENet", true}});
  PrintTargets();
  enet_deinitialize();
  return rc;
}
