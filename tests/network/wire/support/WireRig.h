// Test rig for the framing: a Framing whose handler keeps a copy of every
// message it is handed, helpers to queue messages and to write one batch the
// way the send loops do (take, head, body, pack), and byte helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/QueueSafe.h"
#include "network/share/RPCModel.h"
#include "network/wire/Framing.h"

namespace Net::Test {

using Bytes = std::vector<std::uint8_t>;

struct Received {
  bool kernel = false;
  std::uint8_t cmd = 0;
  Bytes body;
  std::string func;
  std::uint16_t hash = 0;
  std::vector<Rt::Object> pars;

  // A copy of what a handler was handed.
  static Received Of(Share::RPCModel& model);
};

class WireRig {
 public:
  // A client-side (or server-side) framing over the transport; sent
  // datagrams and frames are kept in `sent`.
  explicit WireRig(Wire::Framing::Transport transport, bool serverSide = false);

  Wire::Framing framing;
  System::QueueSafe<Share::RPCModel> queue;
  std::vector<Received> received;
  std::vector<Bytes> sent;

  void QueueRaw(std::uint8_t cmd, const Bytes& body, bool bigData = false);
  // One send run: take a pooled segment, head, body of up to count, pack;
  // every packet goes to `sent` (the server skips head-only ones).
  void SendBatch(std::int32_t count, bool reliable = false);
  // Reads one datagram (UDP) or one whole frame (TCP) through the checks.
  void Read(const Bytes& packet);
};

Bytes Repeat(std::size_t n, std::uint8_t value);
Bytes Cat(std::initializer_list<Bytes> parts);

}  // namespace Net::Test
