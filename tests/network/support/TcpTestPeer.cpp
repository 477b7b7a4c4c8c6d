#include "network/support/TcpTestPeer.h"

#include "core/helpers/CRCHelper.h"
#include "core/log/NDebug.h"
#include "core/stream/BufferPool.h"
#include "network/share/NetCmd.h"
#include "network/support/TestPeer.h"
#include "platform/os/SocketException.h"

namespace Net::Test {

using Share::NetCmd;

TcpTestPeer::TcpTestPeer()
    : listener_(Os::IpEndPoint::Loopback(0)),
      framing_(Wire::Framing::Transport::Tcp, Wire::Framing::Hooks{}) {
  port_ = listener_.LocalEndPoint().Port;
  auto& hooks = framing_.hooks();
  hooks.decodeRelay = false;
  hooks.peerText = [] { return std::string("tcp-peer"); };
  hooks.handler = [this](Share::RPCModel& model, System::Segment&) {
    Record record;
    record.cmd = model.cmd;
    record.call = model.kernel;
    if (const auto body = model.Buffer()) record.body.assign(body->begin(), body->end());
    connections_[current_].records.push_back(std::move(record));
  };
  thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

TcpTestPeer::~TcpTestPeer() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void TcpTestPeer::ReplyToIdentity(std::optional<Bytes> body, Writes writes) {
  std::lock_guard lock(lock_);
  identityReply_ = std::move(body);
  writes_ = writes;
}

void TcpTestPeer::Reading(bool on) {
  std::lock_guard lock(lock_);
  reading_ = on;
}

void TcpTestPeer::AcceptLimit(int count) {
  std::lock_guard lock(lock_);
  acceptLimit_ = count;
}

void TcpTestPeer::SendFrame(const Bytes& records) {
  std::lock_guard lock(lock_);
  if (links_.empty()) return;
  WriteLocked(links_.back()->socket, Frame(records), Writes::Whole);
}

void TcpTestPeer::SendRaw(const Bytes& bytes) {
  std::lock_guard lock(lock_);
  if (links_.empty()) return;
  WriteLocked(links_.back()->socket, bytes, Writes::Whole);
}

std::vector<TcpTestPeer::Connection> TcpTestPeer::Connections() const {
  std::lock_guard lock(lock_);
  return connections_;
}

bool TcpTestPeer::WaitFor(const std::function<bool(const std::vector<Connection>&)>& pred,
                          std::chrono::milliseconds deadline) const {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, deadline, [&] { return pred(connections_); });
}

TcpTestPeer::Bytes TcpTestPeer::Frame(const Bytes& records) {
  const auto length = static_cast<std::uint32_t>(records.size());
  Bytes out{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  out.push_back(Helper::CRCHelper::CRC8(out));
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

void TcpTestPeer::WriteLocked(Os::TcpSocket& socket, const Bytes& bytes, Writes writes) {
  try {
    switch (writes) {
      case Writes::Whole:
        socket.SendAll(bytes.data(), static_cast<int>(bytes.size()));
        break;
      case Writes::OneByte:
        for (const std::uint8_t b : bytes) {
          socket.SendAll(&b, 1);
          // Apart in time so each byte is likely a segment of its own.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        break;
      case Writes::Split: {
        const int half = static_cast<int>(bytes.size()) / 2;
        socket.SendAll(bytes.data(), half);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        socket.SendAll(bytes.data() + half, static_cast<int>(bytes.size()) - half);
        break;
      }
    }
  } catch (const Os::SocketException&) {
    // The client went away; what it missed is its test's concern.
  }
}

void TcpTestPeer::Run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    bool idle = true;
    {
      std::lock_guard lock(lock_);
      if (listener_.IsOpen() && listener_.Poll(0)) {
        Os::TcpSocket socket = listener_.Accept();
        socket.SetNonBlocking(true);
        links_.push_back(std::make_unique<Link>(Link{std::move(socket), Wire::TcpStreamState()}));
        connections_.emplace_back();
        if (++accepted_ == acceptLimit_) listener_.Close();
        idle = false;
      }
      if (reading_) {
        for (std::size_t i = 0; i < links_.size(); ++i) {
          if (connections_[i].closed) continue;
          const std::size_t before = connections_[i].raw.size();
          ReadLocked(i);
          if (connections_[i].raw.size() != before || connections_[i].closed) idle = false;
        }
      }
      changed_.notify_all();
    }
    if (idle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void TcpTestPeer::ReadLocked(std::size_t index) {
  Link& link = *links_[index];
  Connection& connection = connections_[index];
  Bytes buffer(65536);
  for (;;) {
    int n = 0;
    try {
      n = link.socket.Receive(buffer.data(), static_cast<int>(buffer.size()));
    } catch (const Os::SocketException&) {
      n = 0;
    }
    if (n < 0) return;
    if (n == 0) {
      connection.closed = true;
      return;
    }
    const std::size_t start = connection.raw.size();
    connection.raw.insert(connection.raw.end(), buffer.begin(), buffer.begin() + n);
    std::size_t at = start;
    if (!connection.helloDone) {
      // The hello: count byte, the id's bytes, and for an id the token.
      const Bytes& raw = connection.raw;
      if (raw.empty() || raw[0] > 8 || raw.size() < 1u + raw[0]) continue;
      std::int64_t uid = 0;
      for (std::size_t i = 0; i < raw[0]; ++i) uid |= std::int64_t{raw[1 + i]} << (8 * i);
      std::size_t end = 1u + raw[0];
      if (uid != 0) {
        if (raw.size() < end + 18) continue;
        connection.token.assign(raw.begin() + static_cast<std::ptrdiff_t>(end + 2),
                                raw.begin() + static_cast<std::ptrdiff_t>(end + 18));
        end += 18;
      }
      connection.uid = uid;
      connection.helloDone = true;
      at = end;
      OnHelloLocked(index);
    }
    if (at >= connection.raw.size()) continue;
    const auto count = static_cast<std::int32_t>(connection.raw.size() - at);
    System::SegmentPtr chunk = System::BufferPool::Take(count);
    std::copy(connection.raw.begin() + static_cast<std::ptrdiff_t>(at), connection.raw.end(),
              chunk->Buffer->begin());
    chunk->Position = 0;
    chunk->Count = count;
    current_ = index;
    if (!framing_.ResolveBuffer(link.stream, chunk)) ++connection.crcErrors;
    System::BufferPool::Push(chunk);
  }
}

void TcpTestPeer::OnHelloLocked(std::size_t index) {
  if (!identityReply_) return;
  WriteLocked(links_[index]->socket, Frame(TestPeer::RawRecord(NetCmd::Identify, *identityReply_)),
              writes_);
}

}  // namespace Net::Test
