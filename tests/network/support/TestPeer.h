// A scripted server for client tests, or a scripted client for server tests
// (Target names the server): a UDP socket on 127.0.0.1 (ephemeral port) with
// its own receive thread. It checks each datagram's head through
// the server-side framing (CRC8 or MD5), records every record it reads
// (those that arrive through its reliable kernel marked as such), keeps one
// LumoKernel per client endpoint as a server does, and answers by script:
// the identity reply (sent reliably or plain), heartbeats, or silence. Its
// own records are written byte by byte (kind, command, compact length,
// body) behind a CRC8 head.
//
// Threads: the script and the queries may be used from the test's thread
// while the peer's thread receives; all state is under one lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "network/plugins/LumoKernel.h"
#include "network/wire/Framing.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/UdpSocket.h"

namespace Net::Test {

class TestPeer {
 public:
  using Bytes = std::vector<std::uint8_t>;

  struct Record {
    std::uint8_t cmd = 0;
    bool call = false;      // a 'D' record
    bool reliable = false;  // delivered by the peer's kernel
    Bytes body;
    Os::IpEndPoint from;
  };

  // md5/password: the head check the peer expects.
  explicit TestPeer(bool md5 = false, std::int32_t password = Wire::Framing::DefaultPassword);
  ~TestPeer();
  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  std::uint16_t Port() const { return port_; }

  // ---- script ---------------------------------------------------------------
  // Answers every identity request with this body (none: silence).
  void ReplyToIdentity(std::optional<Bytes> body, bool reliable = true);
  // Answers SendHeartbeat with RevdHeartbeat.
  void AnswerHeartbeats(bool on);
  // Talks to this endpoint from now on (a server under test), until a
  // datagram from elsewhere arrives.
  void Target(const Os::IpEndPoint& remote);
  // Sends one record to the last client endpoint seen.
  void SendRecord(std::uint8_t cmd, const Bytes& body, bool reliable = false);
  // Sends records as they stand (RawRecord, CallRecord), in one datagram
  // or one reliable message.
  void SendRecords(const Bytes& records, bool reliable = false);
  // Sends a whole datagram as it stands to the last client endpoint.
  void SendDatagram(const Bytes& datagram);

  // ---- what arrived ---------------------------------------------------------
  std::vector<Record> Records() const;
  std::vector<Record> Records(std::uint8_t cmd) const;
  // Datagrams received as they came in (heads included).
  std::vector<Bytes> Datagrams() const;
  // Kernel packets (command 15 bodies) received.
  int KernelPackets() const;
  // Kernel packets the peer sent.
  int SentKernelPackets() const { return sentKernelPackets_.load(); }
  // Waits (real time) until pred holds over the records.
  bool WaitFor(const std::function<bool(const std::vector<Record>&)>& pred,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(5000)) const;
  void Clear();

  // One record as the Part writes it: kind 'J', command, compact length, body.
  static Bytes RawRecord(std::uint8_t cmd, const Bytes& body);
  // The same with kind 'D': a serialised call's body.
  static Bytes CallRecord(std::uint8_t cmd, const Bytes& body);
  // A datagram: CRC8 of the records, then the records.
  static Bytes Datagram(const Bytes& records);

 private:
  void Run(std::stop_token stop);
  void Handle(const Bytes& datagram, const Os::IpEndPoint& from);
  void SendRecordsLocked(const Bytes& records, bool reliable);
  Share::ILumo& KernelLocked(const Os::IpEndPoint& endpoint);

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  Os::UdpSocket socket_;
  std::uint16_t port_ = 0;
  Wire::Framing framing_;
  std::vector<Record> records_;
  std::vector<Bytes> datagrams_;
  int kernelPackets_ = 0;
  std::atomic<int> sentKernelPackets_{0};
  std::map<std::uint64_t, std::unique_ptr<Plugins::LumoKernel>> kernels_;
  Os::IpEndPoint last_;
  bool haveLast_ = false;
  std::optional<Bytes> identityReply_;
  bool identityReliable_ = true;
  bool answerHeartbeats_ = false;
  // Set while the kernel's delivered packages are read.
  bool readingKernel_ = false;
  std::jthread thread_;
};

}  // namespace Net::Test
