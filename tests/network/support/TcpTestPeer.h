// A scripted TCP server for client tests: a listener on 127.0.0.1
// (ephemeral port) with its own thread that accepts, reads each
// connection's hello (compact user id, then for a non-zero id the token as
// 01 10 and 16 bytes), reassembles the frames behind it through the
// server-side framing and records every record. It answers by script: the
// identity frame after the hello (whole, one byte per write, or cut in two
// writes), or silence; it can stop reading so the client's socket fills,
// and stop listening after a number of accepts.
//
// Threads: the script and the queries may be used from the test's thread
// while the peer's thread works; all state is under one lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "network/wire/Framing.h"
#include "network/wire/TcpStreamState.h"
#include "platform/os/TcpListener.h"
#include "platform/os/TcpSocket.h"

namespace Net::Test {

class TcpTestPeer {
 public:
  using Bytes = std::vector<std::uint8_t>;

  enum class Writes { Whole, OneByte, Split };

  struct Record {
    std::uint8_t cmd = 0;
    bool call = false;  // a 'D' record
    Bytes body;
  };

  struct Connection {
    Bytes raw;  // every byte received, the hello included
    bool helloDone = false;
    std::int64_t uid = -1;
    Bytes token;
    std::vector<Record> records;
    int crcErrors = 0;    // frames refused by the reader
    bool closed = false;  // the client ended its stream
  };

  TcpTestPeer();
  ~TcpTestPeer();
  TcpTestPeer(const TcpTestPeer&) = delete;
  TcpTestPeer& operator=(const TcpTestPeer&) = delete;

  std::uint16_t Port() const { return port_; }

  // ---- script ---------------------------------------------------------------
  // Answers each hello with an identity frame of this body (none: silence).
  void ReplyToIdentity(std::optional<Bytes> body, Writes writes = Writes::Whole);
  // While off, nothing is read from any connection.
  void Reading(bool on);
  // Closes the listener once this many connections were accepted.
  void AcceptLimit(int count);
  // Sends records as one frame to the newest connection.
  void SendFrame(const Bytes& records);
  // Sends bytes as they stand to the newest connection.
  void SendRaw(const Bytes& bytes);

  // ---- what arrived ---------------------------------------------------------
  std::vector<Connection> Connections() const;
  bool WaitFor(const std::function<bool(const std::vector<Connection>&)>& pred,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(10000)) const;

  // A frame: the records' length (4 bytes), its CRC8, the records.
  static Bytes Frame(const Bytes& records);

 private:
  struct Link {
    Os::TcpSocket socket;
    Wire::TcpStreamState stream;
  };
  void Run(std::stop_token stop);
  void ReadLocked(std::size_t index);
  void OnHelloLocked(std::size_t index);
  void WriteLocked(Os::TcpSocket& socket, const Bytes& bytes, Writes writes);

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  Os::TcpListener listener_;
  std::uint16_t port_ = 0;
  Wire::Framing framing_;
  std::vector<std::unique_ptr<Link>> links_;
  std::vector<Connection> connections_;
  std::optional<Bytes> identityReply_;
  Writes writes_ = Writes::Whole;
  bool reading_ = true;
  int acceptLimit_ = -1;
  int accepted_ = 0;
  // The connection whose frames the reader is on.
  std::size_t current_ = 0;
  std::jthread thread_;
};

}  // namespace Net::Test
