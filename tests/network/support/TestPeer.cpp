#include "network/support/TestPeer.h"

#include "core/helpers/CRCHelper.h"
#include "core/stream/BufferPool.h"
#include "core/stream/Segment.h"
#include "core/stream/SharedBytes.h"
#include "network/share/NetCmd.h"
#include "platform/os/SocketException.h"
#include "platform/runtime/Clock.h"

namespace Net::Test {

using Share::NetCmd;

TestPeer::TestPeer(bool md5, std::int32_t password)
    : framing_(Wire::Framing::Transport::Udp, Wire::Framing::Hooks{}) {
  framing_.MD5CRC(md5);
  framing_.Password = password;
  auto& hooks = framing_.hooks();
  hooks.decodeRelay = false;
  hooks.sendHeadOnly = false;
  hooks.peerText = [] { return std::string("peer"); };
  socket_.Bind(Os::IpEndPoint::Loopback(0));
  port_ = socket_.LocalEndPoint().Port;
  thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

TestPeer::~TestPeer() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void TestPeer::ReplyToIdentity(std::optional<Bytes> body, bool reliable) {
  std::lock_guard lock(lock_);
  identityReply_ = std::move(body);
  identityReliable_ = reliable;
}

void TestPeer::AnswerHeartbeats(bool on) {
  std::lock_guard lock(lock_);
  answerHeartbeats_ = on;
}

void TestPeer::Target(const Os::IpEndPoint& remote) {
  std::lock_guard lock(lock_);
  last_ = remote;
  haveLast_ = true;
}

void TestPeer::SendRecord(std::uint8_t cmd, const Bytes& body, bool reliable) {
  std::lock_guard lock(lock_);
  SendRecordsLocked(RawRecord(cmd, body), reliable);
}

void TestPeer::SendRecords(const Bytes& records, bool reliable) {
  std::lock_guard lock(lock_);
  SendRecordsLocked(records, reliable);
}

void TestPeer::SendDatagram(const Bytes& datagram) {
  std::lock_guard lock(lock_);
  if (haveLast_) socket_.SendTo(datagram.data(), static_cast<int>(datagram.size()), last_);
}

std::vector<TestPeer::Record> TestPeer::Records() const {
  std::lock_guard lock(lock_);
  return records_;
}

std::vector<TestPeer::Record> TestPeer::Records(std::uint8_t cmd) const {
  std::lock_guard lock(lock_);
  std::vector<Record> out;
  for (const auto& r : records_)
    if (r.cmd == cmd) out.push_back(r);
  return out;
}

std::vector<TestPeer::Bytes> TestPeer::Datagrams() const {
  std::lock_guard lock(lock_);
  return datagrams_;
}

int TestPeer::KernelPackets() const {
  std::lock_guard lock(lock_);
  return kernelPackets_;
}

bool TestPeer::WaitFor(const std::function<bool(const std::vector<Record>&)>& pred,
                       std::chrono::milliseconds deadline) const {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, deadline, [&] { return pred(records_); });
}

void TestPeer::Clear() {
  std::lock_guard lock(lock_);
  records_.clear();
  datagrams_.clear();
  kernelPackets_ = 0;
}

TestPeer::Bytes TestPeer::CallRecord(std::uint8_t cmd, const Bytes& body) {
  Bytes out = RawRecord(cmd, body);
  out[0] = 'D';
  return out;
}

TestPeer::Bytes TestPeer::RawRecord(std::uint8_t cmd, const Bytes& body) {
  Bytes out{'J', cmd};
  std::uint32_t length = static_cast<std::uint32_t>(body.size());
  Bytes digits;
  while (length != 0) {
    digits.push_back(static_cast<std::uint8_t>(length & 0xFF));
    length >>= 8;
  }
  out.push_back(static_cast<std::uint8_t>(digits.size()));
  out.insert(out.end(), digits.begin(), digits.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TestPeer::Bytes TestPeer::Datagram(const Bytes& records) {
  Bytes out{Helper::CRCHelper::CRC8(records)};
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

void TestPeer::Run(std::stop_token stop) {
  Bytes buffer(65536);
  while (!stop.stop_requested()) {
    try {
      if (socket_.Poll(false, 1000)) {
        Os::IpEndPoint from;
        const int n = socket_.ReceiveFrom(buffer.data(), static_cast<int>(buffer.size()), from);
        if (n > 0) {
          std::lock_guard lock(lock_);
          Handle(Bytes(buffer.begin(), buffer.begin() + n), from);
        }
      }
    } catch (const Os::SocketException&) {
      // A closed client's port answers with an ICMP error: not ours to mind.
    }
    std::lock_guard lock(lock_);
    for (auto& [key, kernel] : kernels_) kernel->Update();
    changed_.notify_all();
  }
}

void TestPeer::Handle(const Bytes& datagram, const Os::IpEndPoint& from) {
  datagrams_.push_back(datagram);
  last_ = from;
  haveLast_ = true;
  framing_.hooks().handler = [this, from](Share::RPCModel& model, System::Segment&) {
    Record record;
    record.cmd = model.cmd;
    record.call = model.kernel;
    record.reliable = readingKernel_;
    const auto body = model.Buffer();
    if (body) record.body.assign(body->begin(), body->end());
    record.from = from;
    records_.push_back(record);
    if (model.cmd == NetCmd::ReliableTransport) {
      ++kernelPackets_;
      auto& kernel = KernelLocked(from);
      kernel.Input(std::span<const std::uint8_t>(record.body.data(), record.body.size()));
      System::SegmentPtr message;
      while (kernel.Receive(message) > 0 && message) {
        const bool outer = readingKernel_;
        readingKernel_ = true;
        framing_.DataHandle(*message);
        readingKernel_ = outer;
        System::BufferPool::Push(message);
        message = nullptr;
      }
    } else if (model.cmd == NetCmd::Identify && identityReply_) {
      SendRecordsLocked(RawRecord(NetCmd::Identify, *identityReply_), identityReliable_);
    } else if (model.cmd == NetCmd::SendHeartbeat && answerHeartbeats_) {
      SendRecordsLocked(RawRecord(NetCmd::RevdHeartbeat, {}), false);
    }
  };
  System::Segment segment(System::MakeSharedBytes(datagram), false);
  segment.Count = static_cast<std::int32_t>(datagram.size());
  segment.Position = 0;
  framing_.ResolveBuffer(segment, false);
}

void TestPeer::SendRecordsLocked(const Bytes& records, bool reliable) {
  if (!haveLast_) return;
  if (reliable) {
    auto& kernel = KernelLocked(last_);
    kernel.Send(records);
    kernel.Update();
  } else {
    const Bytes datagram = Datagram(records);
    socket_.SendTo(datagram.data(), static_cast<int>(datagram.size()), last_);
  }
}

Share::ILumo& TestPeer::KernelLocked(const Os::IpEndPoint& endpoint) {
  const std::uint64_t key = (std::uint64_t{endpoint.Address} << 16) | endpoint.Port;
  auto& kernel = kernels_[key];
  if (!kernel) {
    kernel = std::make_unique<Plugins::LumoKernel>(Rt::Clock::System());
    // No resend within a test: an acknowledgement must come from the client.
    kernel->RTO(600000);
    kernel->OnSender([this, endpoint](const System::SharedBytes& packet) {
      sentKernelPackets_.fetch_add(1);
      const Bytes datagram = Datagram(RawRecord(NetCmd::ReliableTransport, *packet));
      socket_.SendTo(datagram.data(), static_cast<int>(datagram.size()), endpoint);
    });
  }
  return *kernel;
}

}  // namespace Net::Test
