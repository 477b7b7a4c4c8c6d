#include "network/support/TcpTestClient.h"

#include <algorithm>
#include <thread>

#include "core/stream/BufferPool.h"
#include "network/support/TcpTestPeer.h"
#include "network/support/TestPeer.h"
#include "platform/os/IpEndPoint.h"
#include "platform/os/SocketException.h"

namespace Net::Test {

TcpTestClient::TcpTestClient(std::uint16_t port, int receiveBuffer)
    : framing_(Wire::Framing::Transport::Tcp, Wire::Framing::Hooks{}) {
  if (receiveBuffer > 0) socket_.SetReceiveBufferSize(receiveBuffer);
  socket_.Connect(Os::IpEndPoint::Loopback(port));
  socket_.SetNoDelay(true);
  auto& hooks = framing_.hooks();
  hooks.decodeRelay = false;
  hooks.peerText = [] { return std::string("tcp-client"); };
  hooks.handler = [this](Share::RPCModel& model, System::Segment&) {
    Record record;
    record.cmd = model.cmd;
    if (const auto body = model.Buffer()) record.body.assign(body->begin(), body->end());
    records_.push_back(std::move(record));
  };
}

TcpTestClient::Bytes TcpTestClient::Hello(std::uint32_t userId, const std::optional<Token>& token) {
  Bytes out{0};
  for (std::uint32_t v = userId; v != 0; v >>= 8) {
    out.push_back(static_cast<std::uint8_t>(v));
    ++out[0];
  }
  if (token) {
    out.push_back(0x01);
    out.push_back(0x10);
    out.insert(out.end(), token->begin(), token->end());
  }
  return out;
}

TcpTestClient::Bytes TcpTestClient::RecordFrame(std::uint8_t cmd, const Bytes& body) {
  return TcpTestPeer::Frame(TestPeer::RawRecord(cmd, body));
}

void TcpTestClient::Send(const Bytes& bytes) {
  socket_.SendAll(bytes.data(), static_cast<int>(bytes.size()));
}

void TcpTestClient::SendInParts(const Bytes& bytes, int parts) {
  const std::size_t step = std::max<std::size_t>(1, bytes.size() / static_cast<std::size_t>(parts));
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    const std::size_t n = std::min(step, bytes.size() - at);
    socket_.SendAll(bytes.data() + at, static_cast<int>(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TcpTestClient::ReadAvailable() {
  while (!closed_ && socket_.Poll(false, 10'000)) {
    System::SegmentPtr chunk = System::BufferPool::Take();
    int n = 0;
    try {
      n = socket_.TryReceive(chunk->Buffer->data(), static_cast<int>(chunk->Buffer->size()));
    } catch (const Os::SocketException&) {
      n = 0;
    }
    if (n < 0) {
      System::BufferPool::Push(chunk);
      return;
    }
    if (n == 0) {
      closed_ = true;
      System::BufferPool::Push(chunk);
      return;
    }
    chunk->Position = 0;
    chunk->Count = n;
    if (!framing_.ResolveBuffer(stream_, chunk)) ++badFrames_;
    System::BufferPool::Push(chunk);
  }
}

bool TcpTestClient::WaitFor(const std::function<bool(const std::vector<Record>&)>& pred,
                            std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    ReadAvailable();
    if (pred(records_)) return true;
    if (closed_ || std::chrono::steady_clock::now() >= end) return false;
  }
}

bool TcpTestClient::WaitClosed(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!closed_ && std::chrono::steady_clock::now() < end) ReadAvailable();
  return closed_;
}

std::vector<TcpTestClient::Record> TcpTestClient::Records(std::uint8_t cmd) const {
  std::vector<Record> out;
  for (const Record& r : records_)
    if (r.cmd == cmd) out.push_back(r);
  return out;
}

}  // namespace Net::Test
