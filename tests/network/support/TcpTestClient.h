// A scripted TCP client for server tests: connects to 127.0.0.1, sends a
// hello (compact user id, optionally the 01 10 token record) and frames of
// records, in one write or cut into several, and reads the server's frames
// through the client-side framing. It reads only inside WaitFor, so a test
// that stops calling it leaves the server's bytes in the socket.
//
// Threads: the test's thread only.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "network/wire/Framing.h"
#include "network/wire/TcpStreamState.h"
#include "platform/os/TcpSocket.h"

namespace Net::Test {

class TcpTestClient {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Token = std::array<std::uint8_t, 16>;

  struct Record {
    std::uint8_t cmd = 0;
    Bytes body;
  };

  // receiveBuffer > 0: the socket's receive buffer, set before connecting.
  explicit TcpTestClient(std::uint16_t port, int receiveBuffer = 0);

  static Bytes Hello(std::uint32_t userId, const std::optional<Token>& token = std::nullopt);
  // One frame holding one raw record.
  static Bytes RecordFrame(std::uint8_t cmd, const Bytes& body);

  void Send(const Bytes& bytes);
  // Bytes in `parts` writes of about equal size, a short pause between.
  void SendInParts(const Bytes& bytes, int parts);
  void SendRecord(std::uint8_t cmd, const Bytes& body) { Send(RecordFrame(cmd, body)); }
  void Close() { socket_.Close(); }

  // Reads until pred holds over the records (or the server closed and
  // nothing more can come); real time, generous.
  bool WaitFor(const std::function<bool(const std::vector<Record>&)>& pred,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(10000));
  // Reads until the server ends the stream.
  bool WaitClosed(std::chrono::milliseconds deadline = std::chrono::milliseconds(15000));
  const std::vector<Record>& Records() const { return records_; }
  std::vector<Record> Records(std::uint8_t cmd) const;
  bool Closed() const { return closed_; }
  int BadFrames() const { return badFrames_; }

 private:
  void ReadAvailable();

  Os::TcpSocket socket_;
  Wire::Framing framing_;
  Wire::TcpStreamState stream_;
  std::vector<Record> records_;
  bool closed_ = false;
  int badFrames_ = 0;
};

}  // namespace Net::Test
