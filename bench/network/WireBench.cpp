// Records per second of the framing over a loopback UDP socket pair: 1,000
// raw 32-byte messages queued, written into batches, packed (CRC8 or MD5
// head), sent, received and read back by a counting handler; against ENet
// sending the same 1,000 unsequenced 32-byte packets between two hosts on
// 127.0.0.1. Both sides check that every message arrived whole.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../containers/RatioReporter.h"
#include "containers/QueueSafe.h"
#include "core/stream/BufferPool.h"
#include "network/share/RPCModel.h"
#include "network/wire/Framing.h"
#include "platform/os/UdpSocket.h"

namespace {

// Times batches of 1,000 small messages through a complete local round trip, once through the
// framing and once through ENet. Each iteration queues and sends a whole batch, then reads until
// the batch has been counted, so both ends run on one thread inside the same timed loop. The
// totals are checked after every batch, and a shortfall ends the run with an error instead of a
// flattering rate. The registered names differ in the part before the slash, and main passes those
// two prefixes to the ratio report.
constexpr int kMessages = 1'000;
constexpr int kBody = 32;

using Net::System::BufferPool;
using Net::System::SegmentPtr;
using Net::Wire::Framing;

void WireRun(benchmark::State& state, bool md5) {
  Net::Os::UdpSocket tx, rx;
  rx.Bind(Net::Os::IpEndPoint::Loopback(0));
  rx.SetReceiveBufferSize(8 << 20);
  // Non-blocking, so that an empty socket falls through to the bounded Poll below. A blocking
  // Receive would hang the run if a datagram were lost.
  rx.SetNonBlocking(true);
  tx.Bind(Net::Os::IpEndPoint::Loopback(0));
  // rx was bound to port 0, so the system picked its port and only the bound socket can tell which
  // one.
  tx.Connect(rx.LocalEndPoint());

  std::int64_t counted = 0;
  std::int64_t bytesSeen = 0;
  Framing::Hooks readHooks;
  readHooks.handler = [&](Net::Share::RPCModel& model, Net::System::Segment&) {
    ++counted;
    bytesSeen += model.count;
  };
  Framing reader(Framing::Transport::Udp, readHooks);
  Framing::Hooks writeHooks;
  writeHooks.sendByteData = [&](const std::vector<std::uint8_t>& bytes, bool) {
    tx.Send(bytes.data(), static_cast<int>(bytes.size()));
  };
  Framing writer(Framing::Transport::Udp, writeHooks);
  // Reader and writer must agree on the check kind, as the reader has to parse the head that the
  // writer made.
  reader.MD5CRC(md5);
  writer.MD5CRC(md5);

  const auto body = Net::System::MakeSharedBytes(std::vector<std::uint8_t>(kBody, 0x5A));
  Net::System::QueueSafe<Net::Share::RPCModel> queue;
  // The largest UDP payload over IPv4 is 65,535 - 20 - 8 = 65,507 bytes, so one reused segment
  // holds any datagram.
  SegmentPtr in = BufferPool::Take(65'507);
  for (auto _ : state) {
    counted = 0;
    bytesSeen = 0;
    for (int i = 0; i < kMessages; ++i) queue.Enqueue(Net::Share::RPCModel(12, body));
    // Each pass sends one packed stream. The loop goes on until the queue is empty, so a batch may
    // spread over several datagrams.
    while (queue.Count() > 0) {
      SegmentPtr stream = BufferPool::Take();
      writer.WriteDataHead(*stream);
      writer.WriteDataBody(stream, queue, writer.PackageLength, false);
      writeHooks.sendByteData(writer.PackData(*stream), false);
      // Given back only after the send, because PackData works on this segment.
      BufferPool::Push(stream);
    }
    while (counted < kMessages) {
      // Wait only when nothing is queued, as a receive loop does.
      int n = rx.Receive(in->Buffer->data(), 65'507);
      if (n < 0) {
        // A poll that finds nothing ends the wait, and the count check below reports the missing
        // messages.
        if (!rx.Poll(false, 1'000'000)) break;
        continue;
      }
      // The segment still holds bytes of earlier datagrams. Rewinding it and setting Count to n
      // limits the reader to what has just arrived.
      in->Position = 0;
      in->Count = n;
      reader.ResolveBuffer(*in, false);
    }
    // A full batch is 1,000 messages and 32,000 bytes. The byte total also catches messages that
    // arrived in number but not in length.
    if (counted != kMessages || bytesSeen != std::int64_t{kMessages} * kBody) {
      state.SkipWithError("framing lost messages");
      break;
    }
  }
  BufferPool::Push(in);
  state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_WireCrc8(benchmark::State& state) { WireRun(state, false); }
void BM_WireMd5(benchmark::State& state) { WireRun(state, true); }

// Services a host until the predicate holds or a second passes.
template <typename Done>
void Service(ENetHost* host, ENetHost* other, Done done) {
  // A timeout is not reported, so the caller must test the connection state itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  ENetEvent event;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    if (enet_host_service(host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
    if (other && enet_host_service(other, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
  }
}

void BM_ENet(benchmark::State& state) {
  // A function-local static, since this function is registered twice and may be entered several
  // times while ENet needs one initialisation.
  static const bool initialised = enet_initialize() == 0;
  if (!initialised) {
    state.SkipWithError("enet_initialize failed");
    return;
  }
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* server = enet_host_create(&address, 1, 1, 0, 0);
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!server || !client) {
    state.SkipWithError("enet_host_create failed");
    return;
  }
  // Port 0 let the system choose, so the real port is read back before the client connects.
  enet_socket_get_address(server->socket, &address);
  enet_address_set_host(&address, "127.0.0.1");
  ENetPeer* peer = enet_host_connect(client, &address, 1, 0);
  Service(client, server, [&] { return peer->state == ENET_PEER_STATE_CONNECTED; });
  // The client is connected first; the server counts the peer only after the client's
  // acknowledgement reaches it, hence a second wait.
  Service(server, client, [&] { return server->connectedPeers == 1; });
  if (peer->state != ENET_PEER_STATE_CONNECTED) {
    state.SkipWithError("enet connect failed");
    return;
  }
  // No throttling: the peers would otherwise drop unreliable packets.
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
  for (std::size_t i = 0; i < server->peerCount; ++i)
    enet_peer_throttle_configure(&server->peers[i], ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);

  const std::vector<std::uint8_t> body(kBody, 0x5A);
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) {
      // ENet copies the body into the packet and owns the packet once it is queued, so it is not
      // destroyed here.
      ENetPacket* packet = enet_packet_create(body.data(), kBody, ENET_PACKET_FLAG_UNSEQUENCED);
      enet_peer_send(peer, 0, packet);
    }
    enet_host_flush(client);
    std::int64_t counted = 0;
    std::int64_t bytesSeen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    ENetEvent event;
    while (counted < kMessages && std::chrono::steady_clock::now() < deadline) {
      if (enet_host_service(server, &event, 1) <= 0) continue;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        ++counted;
        bytesSeen += static_cast<std::int64_t>(event.packet->dataLength);
        enet_packet_destroy(event.packet);
      }
    }
    // Lets the client handle what the server sent back before the next batch.
    enet_host_service(client, &event, 0);
    if (counted != kMessages || bytesSeen != std::int64_t{kMessages} * kBody) {
      state.SkipWithError("enet lost packets");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  // The peer lives inside the client host, so it is reset before that host is destroyed.
  enet_peer_reset(peer);
  enet_host_destroy(client);
  enet_host_destroy(server);
}

BENCHMARK(BM_WireCrc8)->Name("Wire/Crc8")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WireMd5)->Name("Wire/Md5")->Unit(benchmark::kMicrosecond);
// One ENet run under two names gives each Wire variant a row to be compared with.
BENCHMARK(BM_ENet)->Name("ENet/Crc8")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ENet)->Name("ENet/Md5")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"Wire", "ENet", true}});
}
